#pragma once

#include "platform/assets/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo_assets {

inline constexpr int kSignCount = 13;
inline constexpr int kSignSide = 512;

// The step signs, sign_01 first: each its own colour, layout and glyph, with no rotational
// symmetry, so that a recogniser can tell them apart and tell which way up they are.
std::vector<zq::Texture> makeSigns();

// count (at most kSignCount) signs of their own for a new quest, named namePrefix1, namePrefix2...:
// each in another palette, with glyphs that differ even turned, drawn from seed.
std::vector<zq::Texture> makeSignSet(int count, std::uint64_t seed, const std::string& namePrefix);

// All signs in a grid with their numbers, for looking them over at a glance.
zq::Texture makeContactSheet(const std::vector<zq::Texture>& signs);

} // namespace demo_assets
