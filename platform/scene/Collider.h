#pragma once

#include "platform/scene/GameObject.h"
#include "platform/core/Math.h"
#include "platform/scene/Registry.h"

namespace zq {

// Makes a scene object touchable: a box around the object's origin (center, size in local units).
// While the collider is enabled and its object shown, a touch on the object reaches the onTouchDown
// hooks of the object's components.
class Collider : public Component
{
public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c) { center_ = c; }
    Vec3 size() const { return size_; }
    void setSize(Vec3 s) { size_ = s; }
    bool touchable() const { return isActiveAndEnabled(); }

    static void describe(TypeInfo<Collider>& t);

private:
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
};

} // namespace zq
