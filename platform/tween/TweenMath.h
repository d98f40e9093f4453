#pragma once

#include "platform/core/Math.h"
#include "platform/tween/TweenClock.h"

#include <cmath>

namespace zq::tweenmath {

// The eased progress of a step. The last step of a tween is exactly 0 or 1, whatever the curve.
// The default curve, which nearly every tween uses, is tested for before the jump through the
// switch of all curves: that saves about a nanosecond per tween and frame.
[[gnu::always_inline]] inline float progress(const TweenStep& s, Ease e)
{
    float f = static_cast<float>(s.fraction);
    if (s.done)
        return f;
    if (e == kDefaultEase) {
        float u = 1.0f - f;
        return 1.0f - u * u;
    }
    return ease(e, f);
}

inline float scale(float v, float k)
{
    return v * k;
}
inline Vec2 scale(Vec2 v, float k)
{
    return v * k;
}
inline Vec3 scale(Vec3 v, float k)
{
    return v * k;
}

// The value between a and b at a step; incremental loops add whole spans of (b - a) for the loops
// behind. The last step lands on a or b to the bit, so a tween ends exactly on its end value.
template <class V> [[gnu::always_inline]] inline V lerp(const V& a, const V& b, const TweenStep& s, Ease e)
{
    if (s.done && s.cycles == 0)
        return s.fraction >= 1.0 ? b : a;
    return a + scale(b - a, static_cast<float>(s.cycles) + progress(s, e));
}

inline float snap(float v)
{
    return std::round(v);
}
inline Vec2 snap(Vec2 v)
{
    return {std::round(v.x), std::round(v.y)};
}
inline Vec3 snap(Vec3 v)
{
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

} // namespace zq::tweenmath
