#include "platform/desktop/ColliderPick.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ar/ArView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <cmath>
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
    // Through the camera model the picture is drawn with, so a tap meets what is drawn there.
    const ArView view = currentArView(engine, w, h);
    // The ray in camera space through the pixel (the touch's y runs up, the screen's down).
    const Vec3 dir = view.rayThrough({screenPoint.x, float(h) - screenPoint.y});

    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider* c : scene->findObjectsOfType<Collider>()) {
        GameObject& g = c->gameObject();
        if (!c->touchable() || underCanvas(g))
            continue;
        const auto at = placementOf(view, g.transform());
        if (!at)
            continue; // on a sign that is not seen
        const Vec3 o = at->toLocal({0, 0, 0});
        const Vec3 d = at->toLocal(dir) - o;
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
