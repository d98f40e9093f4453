#include "device/CameraPosition.h"

#include "platform/engine/Registry.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

using namespace zq;

std::string CameraPosition::readout(Vec3 v)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.6f, %.6f, %.6f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

void CameraPosition::update()
{
    Text& label = data.deref();
    label.setText(readout(transform().position()) + "\n" + readout(transform().eulerAngles()));
}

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
    t.field("data", &CameraPosition::data)
        .field("pos_cutInt", &CameraPosition::pos_cutInt)
        .field("rcutInt", &CameraPosition::rcutInt);
}
