/*
 * Draws a shake's turning points one at a time; each direction builds on the last, so they must be
 * asked for in rising order.
 */
#include "platform/tween/ShakePath.h"

#include <algorithm>
#include <cmath>

namespace zq {

ShakePath::ShakePath(float strength, float randomness, int64_t turns)
    : strength_(strength), randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      turns_(std::max<int64_t>(2, turns))
{
}

void ShakePath::restart()
{
    reached_ = -1;
    prev_ = next_ = Vec2{};
}

Vec2 ShakePath::turnPoint(int64_t i, Random& random, float amplitude)
{
    if (i >= turns_ - 1)
        return {}; // the shake ends where it began
    // With randomness 90, a previous angle of 10 leads to one between 100 and 280 degrees.
    angle_ = i == 0 ? random.range(0.0f, 360.0f) : angle_ + 180.0f + random.range(-randomness_, randomness_);
    angle_ = std::fmod(angle_, 360.0f);
    float r = strength_ * amplitude, a = angle_ * kDeg2Rad;
    return {r * std::cos(a), r * std::sin(a)};
}

} // namespace zq
