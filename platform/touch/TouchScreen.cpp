/*
 * Turns a finger's press, moves and release into pointer events, handed to Input::touchChange in
 * one batch per touch phase. A press hit-tests the screen and keeps the objects it found, which
 * the later moves and the release act on without choosing new ones. Moves only store a point;
 * flush sends it on, and release flushes first so that the last move goes out before the touch
 * ends.
 */
#include "platform/touch/TouchScreen.h"

#include "platform/scene/GameObject.h"
#include "platform/touch/ScreenHit.h"
#include "platform/ui/DragEvents.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

namespace zq {

namespace {

using Kind = Input::PointerKind;

Input::PointerEvent event(Kind k, GameObject& g, Vec2 p) { return {k, Ref<GameObject>(g), p}; }

// A drag event carries the finger in the units of the dragged object's canvas as well.
Input::PointerEvent dragEvent(Engine& e, Kind k, GameObject& g, Vec2 p)
{
    Input::PointerEvent ev = event(k, g, p);
    ev.canvasPosition = pointInCanvas(e, g, p);
    return ev;
}

bool takesDrags(const GameObject& g)
{
    for (const auto& c : g.components())
        if (!c->destroyPending() && c->enabled() && dynamic_cast<const DragHandler*>(c.get()))
            return true;
    return false;
}

// Starts at g itself, so the innermost live handler wins; null when g is null or nothing up the
// tree takes drags.
GameObject* dragHandlerAt(GameObject* g)
{
    for (; g; g = g->parent())
        if (takesDrags(*g))
            return g;
    return nullptr;
}

} // namespace

TouchScreen& TouchScreen::of(Engine& engine)
{
    installUi(engine);
    if (auto* t = engine.findService<TouchScreen>())
        return *t;
    return engine.installService(std::make_shared<TouchScreen>(engine));
}

void TouchScreen::press(Vec2 p)
{
    // A press while the finger is still down ends the old touch first, so each Began follows an
    // Ended.
    if (down_)
        release(p);
    flush();
    const ScreenHit hit = hitAt(engine_, p);
    std::vector<Input::PointerEvent> events;
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    field_ = nullptr;
    if (hit.target) {
        events.push_back(event(Kind::Down, *hit.target, p));
        pressed_ = Ref<GameObject>(hit.target);
        dragTarget_ = Ref<GameObject>(dragHandlerAt(hit.graphic));
        if (auto* f = hit.target->getComponent<InputField>(); f && f->editable())
            field_ = Ref<GameObject>(hit.target);
    } else if (hit.collider) {
        // pressed_ and dragTarget_ stay null here, so the rest of this touch raises no Up, Click
        // or drag.
        events.push_back(event(Kind::TouchDown, *hit.collider, p));
    }
    Input::of(engine_).touchChange(TouchPhase::Began, p, std::move(events));
    down_ = true;
    dragging_ = false;
    start_ = p;
}

void TouchScreen::move(Vec2 p)
{
    if (down_)
        pendingMove_ = p;
}

void TouchScreen::flush()
{
    if (!pendingMove_ || !down_) {
        pendingMove_.reset();
        return;
    }
    const Vec2 p = *pendingMove_;
    pendingMove_.reset();
    std::vector<Input::PointerEvent> events;
    GameObject* drag = dragTarget_.get();
    // Straight distance from the start: (100,100) to (106,108) is exactly 10 and begins the drag.
    // Coming back nearer does not end it.
    if (!dragging_ && drag && (p - start_).length() >= kDragThreshold) {
        dragging_ = true;
        events.push_back(dragEvent(engine_, Kind::BeginDrag, *drag, p));
        if (GameObject* g = pressed_.get(); g && g != drag) {
            events.push_back(event(Kind::Up, *g, p));
            pressed_ = nullptr;
        }
    }
    if (dragging_ && drag)
        events.push_back(dragEvent(engine_, Kind::Drag, *drag, p));
    Input::of(engine_).touchChange(TouchPhase::Moved, p, std::move(events));
}

void TouchScreen::release(Vec2 p)
{
    if (!down_)
        return;
    flush();
    std::vector<Input::PointerEvent> events;
    if (GameObject* g = pressed_.get()) {
        events.push_back(event(Kind::Up, *g, p));
        // Targets are compared, not graphics, so lifting over another child of the same button
        // still clicks.
        if (hitAt(engine_, p).target == g)
            events.push_back(event(Kind::Click, *g, p));
    }
    if (GameObject* d = dragTarget_.get(); d && dragging_)
        events.push_back(dragEvent(engine_, Kind::EndDrag, *d, p));
    Input::of(engine_).touchChange(TouchPhase::Ended, p, std::move(events));
    // field_ is kept, so typing goes on after the finger lifts.
    down_ = false;
    dragging_ = false;
    pressed_ = nullptr;
    dragTarget_ = nullptr;
}

// A hidden field reads as null but is not forgotten: shown again, it has the focus again.
GameObject* TouchScreen::focusedField() const
{
    GameObject* g = field_.get();
    return g && g->activeInHierarchy() ? g : nullptr;
}

void TouchScreen::onSceneUnload(Engine&, Scene&)
{
    // The finger stays on the glass; what it pressed has gone with the old scene.
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    field_ = nullptr;
}

} // namespace zq
