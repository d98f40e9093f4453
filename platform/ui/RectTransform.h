#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Rect.h"

namespace zq {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, each 0..1 of the parent's rectangle) mark a box in the parent;
// the object's pivot sits at the point of that box given by the pivot fractions, moved by the
// anchored position; the size is the anchor box's size plus sizeDelta. With both anchors at one
// point the size is sizeDelta itself. A Canvas object at the root of the scene covers the screen,
// with the screen's lower left corner at the origin, so UI world positions are screen pixels. A
// Canvas object under a 3D object is placed in the world: its size is sizeDelta and its position
// its own, in the units of the 3D parent (content shown on a sign).
//
// The local position is kept in step with the anchored position: moving the object through the
// Transform interface (setPosition, a tween of the position) changes the anchored position by as
// much, and reading or writing any layout value here applies the parent's current rectangle.
class RectTransform : public Transform
{
public:
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s);
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 a);
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 a);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);

    // The rectangle in this object's own space: the pivot is the origin.
    Rect rect() const;
    // The same rectangle in the parent's space (where localPosition lives).
    Rect rectInParent() const;
    // The rectangle in world space, ignoring rotation (scale applied); for hit tests and drawing.
    Rect worldRect() const;

    // Re-applies the parent's rectangle to this object and the UI objects below it.
    void refreshLayout();

    void awake() override { refreshLayout(); }
    void copyPoseFrom(const Transform& o) override;

    static void describe(TypeInfo<RectTransform>& t);

private:
    // The parent's rectangle in the parent's own space, and whether this is a screen-covering canvas.
    Rect parentRect() const;
    bool coversScreen() const;
    Vec2 anchorReference(const Rect& parent) const;
    Vec2 sizeIn(const Rect& parent) const;
    // Takes in a move made through the Transform interface, then places localPosition.
    void sync() const;

    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 synced_{};       // the local x, y the last sync wrote
    mutable Vec2 lastAnchored_{}; // the anchored position the last sync saw
    mutable bool adopt_ = false;  // take the local position as it is at the next sync
    // A file wrote the anchored position: it holds at the next sync, (0, 0) too.
    mutable bool anchoredWritten_ = false;
    void anchoredPositionWritten() { anchoredWritten_ = true; }
};

} // namespace zq
