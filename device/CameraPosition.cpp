/*
 * Shows an object's pose as text on every update, and offers helpers that round a position or a
 * rotation to a grid. update formats both vectors through readout, while the two helpers share
 * snap and differ only in the step count they pass.
 */
#include "device/CameraPosition.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

using namespace zq;

namespace {

std::string sixDecimals(float v)
{
    // The longest finite float takes 47 characters here, sign and decimals included, so 64 is
    // enough.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
    std::string s = buf;
    // Angles and positions a hair below zero would read "-0.000000".
    if (s == "-0.000000")
        s.erase(0, 1);
    return s;
}

} // namespace

std::string CameraPosition::readout(Vec3 v)
{
    return "(" + sixDecimals(v.x) + ", " + sixDecimals(v.y) + ", " + sixDecimals(v.z) + ")";
}

void CameraPosition::update()
{
    Text& label = data.deref();
    label.setText(readout(transform().position()) + "\n" + readout(transform().eulerAngles()));
}

// Scales, rounds and scales back: with 4 steps, 0.3 becomes 1.2, then 1, then 0.25. With 2 steps,
// 0.25 lies halfway and goes to 0, while 0.75 goes to 1. steps must not be zero, as it is the
// divisor.
Vec3 CameraPosition::snap(Vec3 v, float steps)
{
    // nearbyint follows the default rounding mode, round half to even.
    auto one = [steps](float x) { return std::nearbyint(x * steps) / steps; };
    return {one(v.x), one(v.y), one(v.z)};
}

Vec3 CameraPosition::GetFixPosition(Vec3 inPosition) const
{
    return snap(inPosition, static_cast<float>(pos_cutInt));
}

Vec3 CameraPosition::GetFixRotation(Vec3 inRotation) const
{
    return snap(inRotation, rcutInt);
}

void CameraPosition::describe(TypeInfo<CameraPosition>& t)
{
    t.doc("Writes its object's world position and world Euler angles into a label every frame, two lines of "
          "\"(x, y, z)\" with six decimals each: the pose of the AR camera while content is being arranged.");
    t.field("data", &CameraPosition::data)
        .doc("Where the readout is written. Set in the scene.")
        .field("pos_cutInt", &CameraPosition::pos_cutInt)
        .doc("Steps per unit for `GetFixPosition`.")
        .field("rcutInt", &CameraPosition::rcutInt)
        .doc("Steps per degree for `GetFixRotation`.");
}
