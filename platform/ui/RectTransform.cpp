#include "platform/ui/RectTransform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace zq {

namespace {

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t)
{
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

} // namespace

bool RectTransform::coversScreen() const
{
    // A canvas under a 3D object is placed in the world (content on a sign): it keeps its own
    // size and position.
    return gameObject().getComponent<Canvas>() && !gameObject().parent();
}

Rect RectTransform::parentRect() const
{
    GameObject* p = gameObject().parent();
    if (p)
        if (auto* prt = dynamic_cast<RectTransform*>(&p->transform()))
            return prt->rect();
    if (coversScreen()) {
        Scene* s = gameObject().scene();
        Vec2 size = Screen::sizeOf(s ? &s->engine() : Engine::currentOrNull());
        return {0, 0, size.x, size.y};
    }
    return {};
}

Vec2 RectTransform::sizeIn(const Rect& parent) const
{
    if (coversScreen())
        return parent.size();
    return {(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
}

Vec2 RectTransform::anchorReference(const Rect& parent) const
{
    if (coversScreen())
        return parent.min() + Vec2{pivot_.x * parent.width, pivot_.y * parent.height};
    Vec2 lo = parent.min() + Vec2{anchorMin_.x * parent.width, anchorMin_.y * parent.height};
    Vec2 hi = parent.min() + Vec2{anchorMax_.x * parent.width, anchorMax_.y * parent.height};
    return lerp(lo, hi, pivot_);
}

void RectTransform::sync() const
{
    // Layout applies in a scene; template objects keep their values until they are placed.
    if (!scene())
        return;
    auto* self = const_cast<RectTransform*>(this);
    // World values compose through the parents, so they are laid out first.
    if (GameObject* p = gameObject().parent())
        if (auto* prt = dynamic_cast<RectTransform*>(&p->transform()))
            prt->sync();
    Rect parent = parentRect();
    Vec2 ref = anchorReference(parent);
    Vec2 local{localPosition_.x, localPosition_.y};
    // A value written straight into the anchored position (a scene file) wins; otherwise a move
    // through the Transform interface is taken in.
    bool anchoredWritten = anchoredWritten_ || anchoredPosition_ != lastAnchored_;
    if (!anchoredWritten && (adopt_ || local != synced_))
        anchoredPosition_ = local - ref;
    adopt_ = false;
    anchoredWritten_ = false;
    if (coversScreen())
        anchoredPosition_ = {};
    Vec2 placed = ref + anchoredPosition_;
    self->localPosition_.x = placed.x;
    self->localPosition_.y = placed.y;
    synced_ = placed;
    lastAnchored_ = anchoredPosition_;
}

Vec2 RectTransform::anchoredPosition() const
{
    sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p)
{
    sync();
    anchoredPosition_ = p;
    sync();
}

void RectTransform::setSizeDelta(Vec2 s)
{
    sync();
    sizeDelta_ = s;
    refreshLayout();
}

void RectTransform::setAnchorMin(Vec2 a)
{
    sync();
    anchorMin_ = a;
    refreshLayout();
}

void RectTransform::setAnchorMax(Vec2 a)
{
    sync();
    anchorMax_ = a;
    refreshLayout();
}

void RectTransform::setPivot(Vec2 p)
{
    sync();
    pivot_ = p;
    refreshLayout();
}

Rect RectTransform::rect() const
{
    Vec2 size = sizeIn(parentRect());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rectInParent() const
{
    sync();
    Rect r = rect();
    return {r.x + localPosition_.x, r.y + localPosition_.y, r.width, r.height};
}

Rect RectTransform::worldRect() const
{
    sync();
    Rect r = rect();
    Vec3 s = lossyScale();
    Vec3 at = position();
    return {at.x + r.x * s.x, at.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

void RectTransform::refreshLayout()
{
    sync();
    for (auto& ch : gameObject().children())
        if (auto* rt = dynamic_cast<RectTransform*>(&ch->transform()))
            rt->refreshLayout();
}

void RectTransform::copyPoseFrom(const Transform& o)
{
    Transform::copyPoseFrom(o);
    if (auto* r = dynamic_cast<const RectTransform*>(&o)) {
        anchoredPosition_ = r->anchoredPosition_;
        sizeDelta_ = r->sizeDelta_;
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        synced_ = r->synced_;
        lastAnchored_ = r->lastAnchored_;
        adopt_ = r->adopt_;
        anchoredWritten_ = r->anchoredWritten_;
    } else {
        // Taking over from a plain transform that was moved keeps where the object was, unless an
        // anchored position is written before the next layout. A fresh object (a scene file's)
        // has nothing to keep: its anchored position is the file's, (0, 0) when left out; a
        // local position the file writes instead is still taken in (see sync).
        adopt_ = o.localPosition().x != 0 || o.localPosition().y != 0;
        lastAnchored_ = anchoredPosition_;
    }
}

void RectTransform::describe(TypeInfo<RectTransform>& t)
{
    t.doc("The transform of a UI object: a rectangle placed relative to its parent's rectangle.");
    t.field("anchoredPosition", &RectTransform::anchoredPosition_)
        .doc("Position of the pivot relative to the anchors, in pixels.")
        .onWritten(&RectTransform::anchoredPositionWritten)
        .field("sizeDelta", &RectTransform::sizeDelta_)
        .doc("Size in pixels, beyond the span between the anchors.")
        .field("anchorMin", &RectTransform::anchorMin_)
        .doc("Lower left anchor, as a fraction of the parent's rectangle.")
        .field("anchorMax", &RectTransform::anchorMax_)
        .doc("Upper right anchor, as a fraction of the parent's rectangle.")
        .field("pivot", &RectTransform::pivot_)
        .doc("The point of the rectangle that it is placed and turned by, as a fraction of its size.");
}

} // namespace zq
