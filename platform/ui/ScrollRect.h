#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/DragEvents.h"
#include "platform/ui/RectTransform.h"

namespace zq {

// A scrolling list: the content rectangle (where list entries are made as children) moves behind
// this object's rectangle, the viewport. The normalised position is 0..1 on each axis: x 0 shows
// the content's left edge, y 1 its top edge. Along an axis where the content fits, it reads 0.
// A finger that drags on the list moves the content with it along the axes that scroll, no
// further than its edges (the list takes the finger from an entry it went down on: no click),
// on a screen canvas and on a canvas on a sign alike: positions are taken in its canvas's units.
class ScrollRect : public Component, public DragHandler
{
public:
    Ref<RectTransform> content;

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool h) { horizontal_ = h; }
    bool vertical() const { return vertical_; }
    void setVertical(bool v) { vertical_ = v; }

    Vec2 normalizedPosition() const;
    // Moves the content along the axes that scroll; values are clamped to 0..1.
    void setNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

    void onBeginDrag() override;
    void onDrag() override;

    static void describe(TypeInfo<ScrollRect>& t);

private:
    RectTransform& viewport() const;
    // The space of the canvas that draws the list, where its rectangles and the finger are compared.
    const Transform& canvasSpace() const;
    void moveContent(Vec2 by);

    bool horizontal_ = false;
    bool vertical_ = true;
    Vec2 dragFrom_{};    // the pointer when the drag began, in the canvas's units
    Vec2 contentFrom_{}; // the content's lower left corner then, likewise
};

} // namespace zq
