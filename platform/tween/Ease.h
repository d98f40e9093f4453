#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace zq {

// Easing curves: pure functions from the time fraction t in [0, 1] to a progress value that starts
// at 0 and ends at 1 (back and elastic curves overshoot on the way). The tween engine evaluates them
// for every running tween every frame, so they live here inline, one switch, no table of pointers.
enum class Ease : uint8_t
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// "OutQuad" and so on; for logs, dumps and scene content.
std::string_view easeName(Ease e);
bool easeFromName(std::string_view name, Ease& out);

namespace easing {

template <class T> T outBounce(T t)
{
    constexpr T n = T(7.5625), d = T(2.75);
    if (t < T(1) / d)
        return n * t * t;
    if (t < T(2) / d) {
        t -= T(1.5) / d;
        return n * t * t + T(0.75);
    }
    if (t < T(2.5) / d) {
        t -= T(2.25) / d;
        return n * t * t + T(0.9375);
    }
    t -= T(2.625) / d;
    return n * t * t + T(0.984375);
}

template <class T> T pow5(T x)
{
    return x * x * x * x * x;
}

} // namespace easing

// The curve itself. T is float for ordinary tweens and double where a tween runs so long that float
// fractions lose the detail (a shake of many hours).
template <class T> [[gnu::always_inline]] inline T ease(Ease e, T t)
{
    using easing::outBounce;
    constexpr T pi = T(3.14159265358979323846);
    constexpr T back = T(1.70158), back2 = back * T(1.525);
    const T u = T(1) - t; // the time left, for the out curves
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return T(1) - u * u;
    case Ease::InOutQuad:
        return t < T(0.5) ? T(2) * t * t : T(1) - T(2) * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return T(1) - u * u * u;
    case Ease::InOutCubic:
        return t < T(0.5) ? T(4) * t * t * t : T(1) - T(4) * u * u * u;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return T(1) - u * u * u * u;
    case Ease::InOutQuart:
        return t < T(0.5) ? T(8) * t * t * t * t : T(1) - T(8) * u * u * u * u;
    case Ease::InQuint:
        return easing::pow5(t);
    case Ease::OutQuint:
        return T(1) - easing::pow5(u);
    case Ease::InOutQuint:
        return t < T(0.5) ? T(16) * easing::pow5(t) : T(1) - T(16) * easing::pow5(u);
    case Ease::InSine:
        return T(1) - std::cos(t * pi / T(2));
    case Ease::OutSine:
        return std::sin(t * pi / T(2));
    case Ease::InOutSine:
        return (T(1) - std::cos(pi * t)) / T(2);
    case Ease::InExpo:
        return t <= T(0) ? T(0) : std::exp2(T(10) * t - T(10));
    case Ease::OutExpo:
        return t >= T(1) ? T(1) : T(1) - std::exp2(T(-10) * t);
    case Ease::InOutExpo:
        if (t <= T(0) || t >= T(1))
            return t <= T(0) ? T(0) : T(1);
        return t < T(0.5) ? std::exp2(T(20) * t - T(10)) / T(2)
                          : (T(2) - std::exp2(T(10) - T(20) * t)) / T(2);
    case Ease::InCirc:
        return T(1) - std::sqrt(std::fmax(T(0), T(1) - t * t));
    case Ease::OutCirc:
        return std::sqrt(std::fmax(T(0), T(1) - u * u));
    case Ease::InOutCirc:
        return t < T(0.5) ? (T(1) - std::sqrt(std::fmax(T(0), T(1) - T(4) * t * t))) / T(2)
                          : (T(1) + std::sqrt(std::fmax(T(0), T(1) - T(4) * u * u))) / T(2);
    case Ease::InBack:
        return t * t * ((back + T(1)) * t - back);
    case Ease::OutBack:
        return T(1) - u * u * ((back + T(1)) * u - back);
    case Ease::InOutBack:
        return t < T(0.5) ? T(2) * t * t * ((back2 + T(1)) * T(2) * t - back2)
                          : T(1) - T(2) * u * u * ((back2 + T(1)) * T(2) * u - back2);
    case Ease::InElastic:
        if (t <= T(0) || t >= T(1))
            return t <= T(0) ? T(0) : T(1);
        return -std::exp2(T(10) * t - T(10)) * std::sin((T(10) * t - T(10.75)) * (T(2) * pi / T(3)));
    case Ease::OutElastic:
        if (t <= T(0) || t >= T(1))
            return t <= T(0) ? T(0) : T(1);
        return std::exp2(T(-10) * t) * std::sin((T(10) * t - T(0.75)) * (T(2) * pi / T(3))) + T(1);
    case Ease::InOutElastic: {
        if (t <= T(0) || t >= T(1))
            return t <= T(0) ? T(0) : T(1);
        const T s = std::sin((T(20) * t - T(11.125)) * (T(2) * pi / T(4.5)));
        return t < T(0.5) ? -std::exp2(T(20) * t - T(10)) * s / T(2)
                          : std::exp2(T(10) - T(20) * t) * s / T(2) + T(1);
    }
    case Ease::InBounce:
        return T(1) - outBounce(u);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return t < T(0.5) ? (T(1) - outBounce(T(1) - T(2) * t)) / T(2)
                          : (T(1) + outBounce(T(2) * t - T(1))) / T(2);
    }
    return t;
}

// A punch as a curve: the share of the punch vector to add to the start value at time fraction t.
// It swings out to the full punch, then vibrato more times to alternate sides with a shrinking size,
// and is back at exactly 0 at t = 1. Elasticity (0..1) is how far the swings go past the start on
// the far side: 0 never crosses it, 1 swings as far back as forward. Vibrato 0 is one out and back.
float punchCurve(float t, int vibrato, float elasticity);

// The size of a shake at time fraction t: the full strength, or fading to nothing when fadeOut.
inline float shakeAmplitude(float t, bool fadeOut)
{
    return fadeOut ? std::fmax(0.0f, 1.0f - t) : 1.0f;
}

} // namespace zq
