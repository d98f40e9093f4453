#pragma once

#include <cmath>

// Arithmetic whose results are the same on every machine and library version, so that the
// generated files stay byte-identical: only IEEE basic operations (built with contraction off),
// no libm transcendental functions, whose last bits differ between releases.
namespace demo_assets {

inline constexpr double kPi = 3.14159265358979323846;

// Sine of a whole number of turns (1 turn = 2 pi).
inline double sinTurns(double turns)
{
    double r = turns - std::floor(turns);
    if (r >= 0.5)
        r -= 1.0;
    double x = r * 2.0 * kPi; // [-pi, pi)
    if (x > kPi / 2)
        x = kPi - x;
    else if (x < -kPi / 2)
        x = -kPi - x;
    // Taylor series to x^17 on [-pi/2, pi/2]: error below 1e-13.
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline double cosTurns(double turns)
{
    return sinTurns(turns + 0.25);
}

inline double clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

inline double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Hermite step from 0 at e0 to 1 at e1.
inline double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

} // namespace demo_assets
