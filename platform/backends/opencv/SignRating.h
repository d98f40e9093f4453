#pragma once

#include "platform/assets/Texture.h"

#include <string>
#include <vector>

namespace zq::cvb {

// How well one recognition picture can be found.
struct SignRating
{
    std::string name;
    int features = 0;
    // Share of the picture's 4 x 4 cells that hold at least a quarter of their even share of the
    // features: 1 when they cover it all, low when they bunch in one part.
    double evenness = 0;
    // Whether the sign is found in a frame where it fills a fifth of the picture.
    bool foundInStreet = false;
    // The other sign whose features agree best with this one's (matches consistent with one
    // homography), and how many.
    std::string closest;
    int closestMatches = 0;
    std::string rating; // "good", "fair", "poor" or "unusable"
    bool usable() const { return rating != "unusable"; }
};

// Two signs that the recogniser could take for each other: one is reported in a frame that shows
// the other, or their features agree on a homography with at least kConfusableMatches matches.
struct ConfusablePair
{
    std::string a, b;
    int matches = 0;
    bool reported = false;
};

struct SignSetRating
{
    std::vector<SignRating> signs;
    std::vector<ConfusablePair> confusable;
    // The ratings and the pairs as a plain-text table.
    std::string table() const;
};

inline constexpr int kConfusableMatches = 40;

SignSetRating rateSigns(const std::vector<std::pair<std::string, const Texture*>>& pictures);

} // namespace zq::cvb
