#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
class Transform;
template <class T> class TypeInfo;
} // namespace zq

// Pins its object to the world pose of the nearest image target at or above it, after everything
// else moved it in the frame.
class RotationFixer : public zq::Component
{
public:
    // Replaced in the start hook by the image target found; kept when there is none.
    zq::Ref<zq::Transform> trackable;

    void start() override;
    void lateUpdate() override;

    static void describe(zq::TypeInfo<RotationFixer>& t);
};
