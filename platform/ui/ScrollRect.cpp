/*
 * Scrolls a content rectangle behind a viewport, by normalised position or by finger. Both
 * rectangles and the pointer are compared in the units of the drawing canvas, and every move goes
 * through moveContent, which turns it into a world move. A drag relies on the start points that
 * onBeginDrag stores, and ends each step by going through the normalised position, which holds the
 * content to its edges.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/Canvas.h"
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

const Transform& ScrollRect::canvasSpace() const
{
    const GameObject* canvas = drawingCanvas(gameObject());
    return canvas ? canvas->transform() : transform();
}

void ScrollRect::moveContent(Vec2 by)
{
    // From the canvas's units into the world's (a canvas on a sign is scaled and turned).
    const Transform& space = canvasSpace();
    // The difference of two transformed points drops the canvas's own position and leaves only its
    // rotation and scale.
    const Vec3 move = space.transformPoint({by.x, by.y, 0}) - space.transformPoint({0, 0, 0});
    content->setPosition(content->position() + move);
}

Vec2 ScrollRect::normalizedPosition() const
{
    const Transform& space = canvasSpace();
    const Rect v = rectInCanvas(space, viewport()), c = rectInCanvas(space, *content);
    auto axis = [](float viewLo, float viewLen, float contentLo, float contentLen) {
        float hidden = contentLen - viewLen;
        if (hidden <= 0)
            return 0.0f;
        // With a viewport from 0 to 100 and content 300 long starting at -50, 200 is hidden and
        // the result is 50 / 200 = 0.25.
        return std::clamp((viewLo - contentLo) / hidden, 0.0f, 1.0f);
    };
    return {axis(v.x, v.width, c.x, c.width), axis(v.y, v.height, c.y, c.height)};
}

void ScrollRect::setNormalizedPosition(Vec2 p)
{
    const Transform& space = canvasSpace();
    const Rect v = rectInCanvas(space, viewport()), c = rectInCanvas(space, *content);
    // NaN is caught first, since clamping would not remove it and it would reach the content's
    // position.
    auto clamp01 = [](float f) { return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); };
    Vec2 move{};
    // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's left edge at -50.
    // An axis that is switched off or fits keeps a move of 0.
    if (horizontal_ && c.width > v.width)
        move.x = (v.x - clamp01(p.x) * (c.width - v.width)) - c.x;
    if (vertical_ && c.height > v.height)
        move.y = (v.y - clamp01(p.y) * (c.height - v.height)) - c.y;
    moveContent(move);
}

void ScrollRect::onBeginDrag()
{
    dragFrom_ = Input::of(engine()).pointerInCanvas();
    contentFrom_ = rectInCanvas(canvasSpace(), *content).min();
}

void ScrollRect::onDrag()
{
    const Transform& space = canvasSpace();
    const Rect v = rectInCanvas(space, viewport()), c = rectInCanvas(space, *content);
    const Vec2 moved = Input::of(engine()).pointerInCanvas() - dragFrom_;
    Vec2 move{};
    // Measured from where the drag began, not from the last step, so clamping or rounding in one
    // step does not add up over the drag.
    if (horizontal_ && c.width > v.width)
        move.x = contentFrom_.x + moved.x - c.x;
    if (vertical_ && c.height > v.height)
        move.y = contentFrom_.y + moved.y - c.y;
    moveContent(move);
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
