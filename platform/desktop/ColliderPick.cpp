#include "platform/desktop/ColliderPick.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/render/SignView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <functional>
#include <limits>

namespace zq {

namespace {

// Where the ray (origin o, direction d, both in the collider's own space) enters its box; < 0 for
// a miss.
float enterBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi)
{
    float t0 = 0, t1 = std::numeric_limits<float>::max();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, l[3] = {lo.x, lo.y, lo.z},
                h[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(ds[k]) < 1e-9f) {
            if (os[k] < l[k] || os[k] > h[k])
                return -1;
            continue;
        }
        float a = (l[k] - os[k]) / ds[k], b = (h[k] - os[k]) / ds[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return -1;
    }
    return t0;
}

} // namespace

GameObject* colliderAt(Engine& engine, Vec2 screenPoint)
{
    Scene* scene = engine.sceneOrNull();
    if (!scene)
        return nullptr;
    const Screen& screen = Screen::of(engine);
    const int w = screen.width(), h = screen.height();
    const float f = arFocalLength(h);
    // The ray in camera space: from the origin through the pixel (y up on both).
    const Vec3 dir{(screenPoint.x - w * 0.5f) / f, (screenPoint.y - h * 0.5f) / f, 1};

    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider* c : scene->findObjectsOfType<Collider>()) {
        GameObject& g = c->gameObject();
        if (!c->touchable() || underCanvas(g))
            continue;
        const Transform& t = g.transform();
        // Camera space back to the collider's own space.
        std::function<Vec3(Vec3)> toLocal;
        if (auto* target = g.getComponentInParent<ImageTargetBehaviour>()) {
            if (!isTracked(target->status()))
                continue;
            const SignPose pose = heldSignPose(w, h, target->width());
            const Transform& tt = target->gameObject().transform();
            toLocal = [&, pose](Vec3 cam) {
                Vec3 inTarget = pose.rotation.inverse() * (cam - pose.position) * (1 / pose.scale);
                return t.inverseTransformPoint(tt.transformPoint(inTarget));
            };
        } else {
            toLocal = [&](Vec3 cam) { return t.inverseTransformPoint(cam); };
        }
        const Vec3 o = toLocal({0, 0, 0});
        const Vec3 d = toLocal(dir) - o;
        const Vec3 half = c->size() * 0.5f;
        const float enter = enterBox(o, d, c->center() - half, c->center() + half);
        if (enter < 0)
            continue;
        // Distances along the camera's ray compare across colliders: d maps dir, so enter is in
        // units of dir whatever the collider's scale.
        if (enter < bestDistance) {
            bestDistance = enter;
            best = &g;
        }
    }
    return best;
}

} // namespace zq
