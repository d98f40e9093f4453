#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace zq {

template <class T> class TypeInfo;

// Position, rotation and scale of a scene object relative to its parent. The rotation is kept as a
// quaternion; Euler angles in degrees are offered at the interface. World values are composed
// through the parents on demand.
class Transform : public Component
{
public:
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = Quat::euler(e); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    // Scale composed through the parents, ignoring any skew their rotations introduce.
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void rotate(Vec3 eulerDegrees);            // in local space
    void rotateAround(Vec3 point, Vec3 axis, float degrees); // in world space

    Transform* parent() const;
    void setParent(Transform* p, bool worldPositionStays = true);

    void update() final { Component::update(); }
    void lateUpdate() final { Component::lateUpdate(); }

    // Copies the local pose (used when a RectTransform takes over).
    virtual void copyPoseFrom(const Transform& o);

    // The local pose as scene-file fields: localPosition, localRotation (Euler degrees), localScale.
    static void describe(TypeInfo<Transform>& t);

protected:
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace zq
