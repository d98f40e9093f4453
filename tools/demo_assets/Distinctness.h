#pragma once

#include "platform/assets/Texture.h"

#include <string>
#include <vector>

namespace demo_assets {

// Mean absolute difference of 32x32 grey thumbnails, in grey levels (0..255).
//
// Why the threshold is 32, one eighth of the grey range: a printed sign seen in sun and then
// in shade, or through a cheap camera's exposure swings, keeps its layout but moves its
// thumbnail by roughly that much as a whole. Two signs whose thumbnails are closer than that
// differ by no more than light alone can do to one of them, and a recogniser's coarse matching
// stage could not be trusted to keep them apart; above it, their large shapes differ as well.
inline constexpr double kMinDistinctness = 32.0;

struct Distinctness
{
    std::vector<std::string> names;
    // plain[i][j]: the two thumbnails as they are.
    std::vector<std::vector<double>> plain;
    // turned[i][j]: the smallest difference between sign i and sign j turned by 0, 1, 2 or 3
    // quarter turns, for a camera held at any angle.
    std::vector<std::vector<double>> turned;
    // selfTurned[i]: the smallest difference between sign i and itself turned by 1, 2 or 3
    // quarter turns; low means near rotational symmetry.
    std::vector<double> selfTurned;

    double minPlain() const;
    double minTurned() const;
    double minSelfTurned() const;
    bool passes() const;
    // Plain-text tables for the terminal.
    std::string report() const;
    // The same as Markdown tables.
    std::string markdown() const;
};

Distinctness measureDistinctness(const std::vector<zq::Texture>& signs);

} // namespace demo_assets
