#include "platform/ui/ScrollRect.h"

#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zq {

RectTransform& ScrollRect::viewport() const
{
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        return *rt;
    throw std::logic_error(Component::describe() + " needs a RectTransform");
}

Vec2 ScrollRect::normalizedPosition() const
{
    Rect v = viewport().worldRect();
    Rect c = content->worldRect();
    auto axis = [](float viewLo, float viewLen, float contentLo, float contentLen) {
        float hidden = contentLen - viewLen;
        if (hidden <= 0)
            return 0.0f;
        return std::clamp((viewLo - contentLo) / hidden, 0.0f, 1.0f);
    };
    return {axis(v.x, v.width, c.x, c.width), axis(v.y, v.height, c.y, c.height)};
}

void ScrollRect::setNormalizedPosition(Vec2 p)
{
    RectTransform& ct = *content;
    Rect v = viewport().worldRect();
    Rect c = ct.worldRect();
    auto clamp01 = [](float f) { return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); };
    Vec3 move{};
    if (horizontal_ && c.width > v.width)
        move.x = (v.x - clamp01(p.x) * (c.width - v.width)) - c.x;
    if (vertical_ && c.height > v.height)
        move.y = (v.y - clamp01(p.y) * (c.height - v.height)) - c.y;
    ct.setPosition(ct.position() + move);
}

void ScrollRect::onBeginDrag()
{
    dragFrom_ = Input::of(engine()).pointerPosition();
    contentFrom_ = content->position();
}

void ScrollRect::onDrag()
{
    RectTransform& ct = *content;
    const Rect v = viewport().worldRect(), c = ct.worldRect();
    const Vec2 moved = Input::of(engine()).pointerPosition() - dragFrom_;
    Vec3 at = ct.position();
    if (horizontal_ && c.width > v.width)
        at.x = contentFrom_.x + moved.x;
    if (vertical_ && c.height > v.height)
        at.y = contentFrom_.y + moved.y;
    ct.setPosition(at);
    setNormalizedPosition(normalizedPosition()); // back within the edges
}

void ScrollRect::describe(TypeInfo<ScrollRect>& t)
{
    t.doc("A scrolling list: the content rectangle (where list entries are made as children) moves behind "
          "this object's rectangle, the viewport.");
    t.field("content", &ScrollRect::content)
        .doc("The rectangle that moves behind the viewport; list entries are made as its children.")
        .field("horizontal", &ScrollRect::horizontal_)
        .doc("Whether it scrolls sideways.")
        .field("vertical", &ScrollRect::vertical_)
        .doc("Whether it scrolls up and down.");
}

} // namespace zq
