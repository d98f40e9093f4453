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
    // Simulated views of the sign over clutter (near and far, tilted, turned, blurred, dim; two of
    // each of ratingViews but the hard ones) and in how many of them the recogniser finds it at the
    // right place: the rating rests on these.
    int views = 0, found = 0;
    double recall() const { return views ? static_cast<double>(found) / views : 0; }
    // What to change, one line each ("larger print: ..."); empty when nothing is missed.
    std::vector<std::string> advice;
    // The other sign whose features agree best with this one's (matches consistent with one
    // homography), and how many.
    std::string closest;
    int closestMatches = 0;
    // "good" (found in at least 90% of the views), "fair" (70%), "poor" (40%) or "unusable" (less,
    // or reported for another sign of the set)
    std::string rating;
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

// One simulated view: the sign's height as a share of the frame's, turned about its vertical axis
// (tilt) and the view (roll), blurred, dimmed with sensor noise.
struct RatingView
{
    const char* what;
    double height, tilt, roll, blur, gain, noise;
    // Hard for a person too (steeply slanted): measured and shown, but not counted in the rating.
    bool hard = false;
};
const std::vector<RatingView>& ratingViews();

SignSetRating rateSigns(const std::vector<std::pair<std::string, const Texture*>>& pictures);

} // namespace zq::cvb
