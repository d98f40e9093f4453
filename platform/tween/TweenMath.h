#pragma once

#include "platform/engine/Math.h"
#include "platform/tween/TweenClock.h"

#include <cmath>

namespace zq::tweenmath {

// The eased progress of a step. The last step of a tween is exactly 0 or 1, whatever the curve, so
// that a tween ends on its end value to the bit.
inline float progress(const TweenStep& s, Ease e)
{
    float f = static_cast<float>(s.fraction);
    return s.done ? f : ease(e, f);
}

inline float scale(float v, float k) { return v * k; }
inline Vec2 scale(Vec2 v, float k) { return v * k; }
inline Vec3 scale(Vec3 v, float k) { return v * k; }

// From a to b at progress p; incremental loops add whole spans of (b - a) for the loops behind.
template <class V> V lerp(const V& a, const V& b, float p, int64_t cycles)
{
    if (cycles == 0) {
        if (p == 1.0f)
            return b;
        if (p == 0.0f)
            return a;
        return a + scale(b - a, p);
    }
    return a + scale(b - a, static_cast<float>(cycles) + p);
}

inline float snap(float v) { return std::round(v); }
inline Vec2 snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vec3 snap(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

} // namespace zq::tweenmath
