/*
 * Lays out a canvas tree and answers which canvas an object belongs to, in what order screen
 * canvases are drawn and where a rectangle lies within its canvas. Ownership is found by walking
 * up the parents: underCanvas stops at the nearest canvas, while drawingCanvas goes past nested
 * ones to a root or world canvas. rectInCanvas then measures in that canvas's own units.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace zq {

void Canvas::awake()
{
    // A canvas object may have a plain transform, which has no layout to refresh.
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        rt->refreshLayout();
}

void Canvas::describe(TypeInfo<Canvas>& t)
{
    t.doc("The root of a UI tree; a root canvas covers the screen.")
        .field("sortingOrder", &Canvas::sortingOrder_)
        .doc("Drawing order among canvases: higher is drawn on top.");
}

bool underCanvas(const GameObject& g)
{
    for (const GameObject* p = &g; p; p = p->parent())
        if (p->getComponent<Canvas>())
            return true;
    return false;
}

bool isScreenCanvas(const GameObject& g)
{
    const Canvas* c = g.getComponent<Canvas>();
    return c && !g.parent() && g.activeInHierarchy() && c->isActiveAndEnabled();
}

bool isWorldCanvas(const GameObject& g)
{
    // A parent with a RectTransform makes this a nested canvas, which only groups.
    return g.getComponent<Canvas>() && g.parent() && !dynamic_cast<const RectTransform*>(&g.parent()->transform());
}

const GameObject* drawingCanvas(const GameObject& g)
{
    for (const GameObject* p = &g; p; p = p->parent())
        if (p->getComponent<Canvas>() && (!p->parent() || isWorldCanvas(*p)))
            return p;
    return nullptr;
}

std::vector<const GameObject*> screenCanvasesInDrawingOrder(const Scene& scene)
{
    std::vector<const GameObject*> canvases;
    for (const auto& root : scene.roots())
        if (isScreenCanvas(*root))
            canvases.push_back(root.get());
    // The sort has to be stable to keep scene order among equal sorting orders. Each entry passed
    // isScreenCanvas, so getComponent is not null here.
    std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
        return a->getComponent<Canvas>()->sortingOrder() < b->getComponent<Canvas>()->sortingOrder();
    });
    return canvases;
}

Rect rectInCanvas(const Transform& canvas, const RectTransform& rt)
{
    const Rect r = rt.rect();
    Vec3 a{r.x, r.y, 0}, b{r.x + r.width, r.y + r.height, 0};
    if (&rt != &canvas) {
        // Through the local transforms up to the canvas where it holds rt, so that the result does
        // not depend on where the canvas stands in the world (a sign's pose); through the world
        // otherwise.
        const Transform* t = &rt;
        Vec3 pa = a, pb = b;
        // Each step applies scale, then rotation, then position. A corner at x = -50 under scale 2
        // and position 10 becomes -90, and one at 50 becomes 110, so the width is 200.
        for (; t && t != &canvas; t = t->parent()) {
            pa = t->localRotation() * pa.scaled(t->localScale()) + t->localPosition();
            pb = t->localRotation() * pb.scaled(t->localScale()) + t->localPosition();
        }
        if (t) {
            a = pa, b = pb;
        } else {
            a = canvas.inverseTransformPoint(rt.transformPoint(a));
            b = canvas.inverseTransformPoint(rt.transformPoint(b));
        }
    }
    // A negative scale can swap the corners; min and fabs keep the origin lowest and the size
    // non-negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

} // namespace zq
