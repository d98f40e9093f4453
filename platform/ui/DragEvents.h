#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

// A component that takes drags of a finger on its UI object (see TouchScreen): once the finger
// has moved far enough from where it went down, the nearest object at or above the touched one
// with a component of this kind gets onBeginDrag, then onDrag on every move, and onEndDrag when
// the finger lifts. Input::pointerPosition() is where the finger is on the screen,
// Input::pointerInCanvas() where it is in the units of the canvas that draws the object.
class DragHandler
{
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag() {}
    virtual void onDrag() {}
    virtual void onEndDrag() {}
};

// Raises the drags of its object as events bound in the scene (a map dragged inside its frame).
class DragEvents : public Component, public DragHandler
{
public:
    // In the scene: "onBeginDrag", "onDrag", "onEndDrag".
    Event beginDrag;
    Event drag;
    Event endDrag;

    void onBeginDrag() override { beginDrag.invoke(); }
    void onDrag() override { drag.invoke(); }
    void onEndDrag() override { endDrag.invoke(); }

    static void describe(TypeInfo<DragEvents>& t);
};

} // namespace zq
