/*
 * Small value types for vectors, rotations and colours, with their arithmetic inline. Angles are
 * degrees at the interface and radians only inside the trigonometric calls. Euler angles become a
 * quaternion by multiplying three axis turns; the quaternion then rotates vectors or is blended
 * with another, and eulerAngles() takes it apart again in the same axis order. The rotation
 * formulas hold for unit quaternions, so the length must stay at one.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace zq {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2
{
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3
{
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 cross(Vec3 a, Vec3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

// Unit quaternion. Euler angles at the interface are degrees, applied z first, then x, then y,
// which is the order authoring tools for phone AR scenes use.
struct Quat
{
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }

    // The axis need not have unit length, since dividing the sine by len normalises it. A zero
    // axis names no direction and gives the identity. A turn of 90 about {0, 2, 0} halves to 45
    // degrees, so y = 2 * 0.7071 / 2 = 0.7071 and w = 0.7071.
    static Quat axisAngle(Vec3 axis, float degrees)
    {
        float len = axis.length();
        if (len == 0)
            return {};
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h) / len;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    static Quat euler(Vec3 deg)
    {
        // A product applies its right factor first, so the z turn stands last.
        return axisAngle({0, 1, 0}, deg.y) * axisAngle({1, 0, 0}, deg.x) * axisAngle({0, 0, 1}, deg.z);
    }
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }

    constexpr Quat operator*(Quat b) const
    {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates v without building a matrix, using two cross products. This equals q * v * inverse
    // only at unit length.
    constexpr Vec3 operator*(Vec3 v) const
    {
        Vec3 q{x, y, z};
        Vec3 t = Vec3::cross(q, v) * 2.0f;
        return v + t * w + Vec3::cross(q, t);
    }
    // Negating the vector part undoes the turn only at unit length, as nothing is divided by the
    // squared length.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    static constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quat normalized() const
    {
        float n = std::sqrt(dot(*this, *this));
        return n == 0 ? Quat{} : Quat{x / n, y / n, z / n, w / n};
    }
    // Spherical interpolation along the shorter arc.
    static Quat slerp(Quat a, Quat b, float t)
    {
        float d = dot(a, b);
        // A quaternion and its negative are the same rotation, so flipping b on a negative dot
        // picks the shorter way round.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal rotations sin(th) approaches zero and the division below would lose
        // precision or give NaN. A straight blend, renormalised, is close enough there.
        if (d > 0.9995f) {
            return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t}
                .normalized();
        }
        float th = std::acos(d), s = std::sin(th);
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    // Angle between two rotations, in degrees.
    static float angle(Quat a, Quat b)
    {
        // The absolute value treats a quaternion and its negative as equal. Rounding can push d
        // past 1, where acos gives NaN, hence the test below. A d of 0.7071 gives 2 * 45 = 90
        // degrees.
        float d = std::fabs(dot(a.normalized(), b.normalized()));
        return d >= 1 ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
    }

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const
    {
        Quat q = normalized();
        // Rotation matrix terms needed for the z-x-y decomposition.
        float m12 = 2 * (q.y * q.z - q.w * q.x);
        // m12 is minus the sine of the x angle; the clamp stops rounding from taking asin out of
        // its domain.
        float sx = std::clamp(-m12, -1.0f, 1.0f);
        float ex = std::asin(sx), ey, ez;
        if (std::fabs(sx) < 0.99999f) {
            ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
            ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
        } else {
            // With x this near to 90 or -90 degrees, y and z turn about the same line and only
            // their combination is known, so z becomes 0 and y carries the whole turn.
            ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
            ez = 0;
        }
        auto wrap = [](float r) {
            float d = std::fmod(r * kRad2Deg, 360.0f);
            // fmod keeps the sign, so -90 arrives here negative and becomes 270.
            if (d < 0)
                d += 360.0f;
            // A tiny negative angle plus 360 can round to 360 itself, which is outside the range;
            // it reads as 0 instead.
            if (d >= 360.0f - 1e-4f)
                d = 0;
            return d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
};

struct Color
{
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // t is not clamped: values outside 0 to 1 run on past x or y, alpha included.
    static constexpr Color lerp(Color x, Color y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Default decimal form of a number in texts: shortest round-trip digits, point as separator.
std::string formatNumber(double v);

} // namespace zq
