/*
 * Converts points between an object's own space, the AR camera's space and the screen. An
 * ArPlacement decides between world content and content on a sign by whether its target pointer is
 * null, and both of its conversions branch on that. The pose is read once, when the placement is
 * made, so a placement describes that moment's view. canvasCorners and forEachSeenContent build on
 * it.
 */
#include "platform/render/SignView.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace zq {

Vec2 arProject(const ArView& view, Vec3 c)
{
    // A point that the view cannot project lands in the middle of the screen, so the caller gets
    // no sign of the failure. The flip below then measures y from the bottom: on a screen 1080
    // high, 100 becomes 980.
    const Vec3 p = view.project(c, 0).value_or(Vec3{view.screenWidth * 0.5f, view.screenHeight * 0.5f, c.z});
    return {p.x, float(view.screenHeight) - p.y};
}

Vec3 arRay(const ArView& view, Vec2 pixel)
{
    return view.rayThrough({pixel.x, float(view.screenHeight) - pixel.y});
}

ArPlacement ArPlacement::onSign(const ArView& view, const ImageTargetBehaviour& target)
{
    ArPlacement p;
    p.target_ = &target.gameObject().transform();
    p.pose_ = signPose(view, target);
    return p;
}

std::optional<ArPlacement> ArPlacement::of(const ArView& view, const GameObject& g)
{
    const auto* target = g.getComponentInParent<ImageTargetBehaviour>();
    if (!target)
        return world();
    if (!isTracked(target->status()))
        return std::nullopt;
    return onSign(view, *target);
}

Vec3 ArPlacement::toCamera(const Transform& t, Vec3 local) const
{
    if (!target_)
        return t.transformPoint(local);
    // Going through the target's inverse cancels wherever the target stands in the scene and
    // leaves the point relative to the sign. fromCamera undoes these steps in reverse order, so
    // the two must change together.
    const Vec3 inTarget = target_->inverseTransformPoint(t.transformPoint(local));
    return pose_.rotation * inTarget + pose_.position; // the target's space is in metres
}

Vec3 ArPlacement::fromCamera(const Transform& t, Vec3 camera) const
{
    if (!target_)
        return t.inverseTransformPoint(camera);
    const Vec3 inTarget = pose_.rotation.inverse() * (camera - pose_.position);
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
        // Corners are written as they are found, so after a false return the array may be partly
        // filled.
        camera[i] = placement.toCamera(canvas, local[i]);
        if (camera[i].z <= 0.01f)
            return false;
    }
    return true;
}

void forEachSeenContent(const Scene& scene, const ArView& view,
                        const std::function<void(const GameObject&, const ArPlacement&)>& fn)
{
    for (ImageTargetBehaviour* target : scene.findObjectsOfType<ImageTargetBehaviour>()) {
        if (!isTracked(target->status()))
            continue;
        const ArPlacement placement = ArPlacement::onSign(view, *target);
        for (const auto& ch : target->gameObject().children())
            fn(*ch, placement);
    }
    for (const auto& root : scene.roots())
        if (!root->getComponent<ImageTargetBehaviour>() && !isScreenCanvas(*root))
            fn(*root, ArPlacement::world());
}

} // namespace zq
