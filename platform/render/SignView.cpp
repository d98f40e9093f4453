#include "platform/render/SignView.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace zq {

Rect signScreenRect(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight)
{
    const float w = screenWidth * kHeldSignScreenShare;
    const float h = pictureWidth > 0 ? w * float(pictureHeight) / float(pictureWidth) : w;
    return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
}

float arFocalLength(int screenHeight) { return screenHeight * 0.5f / std::tan(kArCameraFieldOfView * 0.5f * kDeg2Rad); }

SignPose heldSignPose(int screenWidth, int screenHeight, float widthMetres)
{
    // At distance d a sign of width W spans f * W / d pixels.
    const float width = widthMetres > 0 ? widthMetres : 0.2f;
    const float d = arFocalLength(screenHeight) * width / (screenWidth * kHeldSignScreenShare);
    // The target's +y (the sign's face) turns towards the camera (-z), its +z (the sign's top)
    // upwards.
    return {{0, 0, d}, Quat::axisAngle({1, 0, 0}, -90), 1};
}

} // namespace zq

namespace zq {

Vec2 arProject(int screenWidth, int screenHeight, Vec3 c)
{
    const float f = arFocalLength(screenHeight), z = std::max(c.z, 1e-4f);
    return {screenWidth * 0.5f + f * c.x / z, screenHeight * 0.5f + f * c.y / z};
}

Vec3 arRay(int screenWidth, int screenHeight, Vec2 p)
{
    const float f = arFocalLength(screenHeight);
    return {(p.x - screenWidth * 0.5f) / f, (p.y - screenHeight * 0.5f) / f, 1};
}

ArPlacement ArPlacement::onSign(int screenWidth, int screenHeight, const ImageTargetBehaviour& target)
{
    ArPlacement p;
    p.target_ = &target.gameObject().transform();
    p.pose_ = heldSignPose(screenWidth, screenHeight, target.width());
    return p;
}

std::optional<ArPlacement> ArPlacement::of(int screenWidth, int screenHeight, const GameObject& g)
{
    const auto* target = g.getComponentInParent<ImageTargetBehaviour>();
    if (!target)
        return world();
    if (!isTracked(target->status()))
        return std::nullopt;
    return onSign(screenWidth, screenHeight, *target);
}

Vec3 ArPlacement::toCamera(const Transform& t, Vec3 local) const
{
    if (!target_)
        return t.transformPoint(local);
    const Vec3 inTarget = target_->inverseTransformPoint(t.transformPoint(local));
    return pose_.rotation * (inTarget * pose_.scale) + pose_.position;
}

Vec3 ArPlacement::fromCamera(const Transform& t, Vec3 camera) const
{
    if (!target_)
        return t.inverseTransformPoint(camera);
    const Vec3 inTarget = pose_.rotation.inverse() * (camera - pose_.position) * (1 / pose_.scale);
    return t.inverseTransformPoint(target_->transformPoint(inTarget));
}

bool canvasCorners(const ArPlacement& placement, const RectTransform& canvas, Vec3 (&camera)[4])
{
    const Rect r = canvas.rect();
    if (r.width <= 0 || r.height <= 0)
        return false;
    const Vec3 local[4] = {{r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0},
                           {r.x, r.y + r.height, 0}};
    for (int i = 0; i < 4; ++i) {
        camera[i] = placement.toCamera(canvas, local[i]);
        if (camera[i].z <= 0.01f)
            return false;
    }
    return true;
}

void forEachSeenContent(const Scene& scene, int screenWidth, int screenHeight,
                        const std::function<void(const GameObject&, const ArPlacement&)>& fn)
{
    for (ImageTargetBehaviour* target : scene.findObjectsOfType<ImageTargetBehaviour>()) {
        if (!isTracked(target->status()))
            continue;
        const ArPlacement placement = ArPlacement::onSign(screenWidth, screenHeight, *target);
        for (const auto& ch : target->gameObject().children())
            fn(*ch, placement);
    }
    for (const auto& root : scene.roots())
        if (!root->getComponent<ImageTargetBehaviour>() && !isScreenCanvas(*root))
            fn(*root, ArPlacement::world());
}

} // namespace zq
