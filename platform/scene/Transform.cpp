/*
 * Composes world poses from local position, rotation and scale by walking up the parents on each
 * call. No world value is stored here, so moving a parent shows at once in its children. The
 * hierarchy itself lives in the game objects. World setters convert their argument into the
 * parent's space and store only the local result.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

Transform* Transform::parent() const
{
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* p, bool worldPositionStays)
{
    gameObject().setParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

Vec3 Transform::transformPoint(Vec3 local) const
{
    Vec3 v = localRotation_ * local.scaled(localScale_) + localPosition_;
    return parent() ? parent()->transformPoint(v) : v;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const
{
    // Undoes transformPoint in reverse: parents first, then translation, rotation and scale. With
    // local position x = 1, no rotation and scale 2, world x = 7 gives (7 - 1) / 2 = 3.
    Vec3 v = parent() ? parent()->inverseTransformPoint(world) : world;
    v = localRotation_.inverse() * (v - localPosition_);
    // A zero-scaled axis cannot be inverted; it yields 0 instead of dividing by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vec3 Transform::position() const { return parent() ? parent()->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 p) { localPosition_ = parent() ? parent()->inverseTransformPoint(p) : p; }

Quat Transform::rotation() const { return parent() ? parent()->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(Quat q)
{
    localRotation_ = (parent() ? parent()->rotation().inverse() * q : q).normalized();
}

Vec3 Transform::lossyScale() const { return parent() ? parent()->lossyScale().scaled(localScale_) : localScale_; }

void Transform::rotate(Vec3 e) { localRotation_ = (localRotation_ * Quat::euler(e)).normalized(); }

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees)
{
    Quat q = Quat::axisAngle(axis, degrees);
    // Turning x = 3 by 180 degrees around x = 1 about the y axis flips the offset 2 to -2, giving
    // x = -1.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::copyPoseFrom(const Transform& o)
{
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
}

void Transform::describe(TypeInfo<Transform>& t)
{
    t.doc("Position, rotation and scale of a scene object relative to its parent.");
    t.field("localPosition", &Transform::localPosition_)
        .doc("Position relative to the parent, in the parent's units.")
        .field("localRotation", &Transform::localRotation_)
        .doc("Rotation relative to the parent, written as Euler degrees [x, y, z].")
        .field("localScale", &Transform::localScale_)
        .doc("Scale relative to the parent, per axis.");
}

} // namespace zq
