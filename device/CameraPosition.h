#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace zq {
class Text;
template <class T> class TypeInfo;
} // namespace zq

// Writes its object's world position and world Euler angles into a label every frame, two lines of
// "(x, y, z)" with six decimals each: the pose of the AR camera while content is being arranged.
class CameraPosition : public zq::Component
{
public:
    zq::Ref<zq::Text> data;
    std::int32_t pos_cutInt = 0; // steps per unit for GetFixPosition
    float rcutInt = 0;           // steps per degree for GetFixRotation

    void update() override;

    // "(x, y, z)", each coordinate with exactly six decimals and a point.
    static std::string readout(zq::Vec3 v);

    static void describe(zq::TypeInfo<CameraPosition>& t);

private:
    friend class CameraPositionSnapping;
    // Each coordinate to the nearest step of 1 / steps, a half step going to the even one.
    static zq::Vec3 snap(zq::Vec3 v, float steps);
    zq::Vec3 GetFixPosition(zq::Vec3 inPosition) const;
    zq::Vec3 GetFixRotation(zq::Vec3 inRotation) const;
};
