/*
 * Finds what a screen point lands on in the UI. Root canvases are tried from the highest sorting
 * order down, and each one's tree is searched from the front backwards for a graphic that holds
 * the point. From that graphic the search climbs the parents to the object that handles the press.
 */
#include "platform/ui/UiRaycast.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>

namespace zq {

namespace {

bool hitsGraphic(const GameObject& g, Vec2 p)
{
    auto* rt = dynamic_cast<const RectTransform*>(&g.transform());
    if (!rt || !rt->worldRect().contains(p))
        return false;
    for (const auto& c : g.components())
        if (auto* gr = dynamic_cast<const Graphic*>(c.get()))
            if (!gr->destroyPending() && gr->enabled() && gr->raycastTarget() && gr->alpha() > 0)
                return true;
    return false;
}

// The last shown object below g, in tree order, whose graphic holds p.
GameObject* topmostBelow(GameObject& g, Vec2 p)
{
    // An inactive or dying object ends the search of its whole branch.
    if (!g.activeInHierarchy() || g.destroyPending())
        return nullptr;
    // A scroll list shows its content only inside its own rectangle.
    if (auto* s = g.getComponent<ScrollRect>(); s && s->enabled())
        if (auto* rt = dynamic_cast<const RectTransform*>(&g.transform()); rt && !rt->worldRect().contains(p))
            return hitsGraphic(g, p) ? &g : nullptr;
    // Later children lie over earlier ones, and children over their parent, so the walk runs
    // backwards and tries the object itself last.
    const auto& children = g.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = topmostBelow(**it, p))
            return hit;
    return hitsGraphic(g, p) ? &g : nullptr;
}

bool handlesPress(const GameObject& g)
{
    for (const auto& c : g.components()) {
        const Component* k = c.get();
        if (k->destroyPending() || !k->enabled())
            continue;
        // Layout and drawing components do not count; any other enabled component makes the object
        // a press handler.
        if (dynamic_cast<const Transform*>(k) || dynamic_cast<const Graphic*>(k) ||
            dynamic_cast<const Canvas*>(k))
            continue;
        return true;
    }
    return false;
}

} // namespace

UiHit uiHitAt(Engine& engine, Vec2 p)
{
    Scene* scene = engine.sceneOrNull();
    if (!scene)
        return {};
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene->findObjectsOfType<Canvas>())
        if (!c->gameObject().parent() && c->enabled())
            canvases.push_back(c);
    // The stable sort keeps scene order among equal orders, so the backward walk below tries the
    // later canvas first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // The first canvas with a hit settles the result, even if nothing there handles the press;
        // canvases behind it are not asked.
        GameObject* hit = topmostBelow((*it)->gameObject(), p);
        if (!hit)
            continue;
        GameObject* target = hit;
        while (target && !handlesPress(*target))
            target = target->parent();
        return {hit, target ? target : hit};
    }
    return {};
}

} // namespace zq
