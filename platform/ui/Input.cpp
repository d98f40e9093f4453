/*
 * Queues what the host does with fingers and pointer, and hands it to components once per frame.
 * touchChange and the pointer calls only fill queues; inputPhase then takes at most one touch
 * change, joins its pointer events with those queued on their own, and passes each to deliver.
 * That checks the target again, updates the pointer state and runs the hooks, which therefore read
 * the current finger. The whyNot functions queue nothing: they give the first reason that stands
 * against an action.
 */
#include "platform/ui/Input.h"

#include "platform/scene/Collider.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragEvents.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace zq {

const char* touchPhaseName(TouchPhase p)
{
    switch (p) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

void Input::touchChange(TouchPhase phase, Vec2 screenPos, std::vector<PointerEvent> events, int finger)
{
    // Checked while queueing, because advanceTouch indexes fingers_ with this number unchecked.
    if (finger < 0 || finger >= kMaxFingers)
        throw IndexOutOfRange("finger " + std::to_string(finger) + " is not one of 0 to " +
                              std::to_string(kMaxFingers - 1));
    touchQueue_.push_back({phase, screenPos, std::move(events), finger});
}

int Input::touchCount() const
{
    int n = 0;
    for (const Finger& f : fingers_)
        n += f.active;
    return n;
}

const Touch& Input::touch(int i) const
{
    if (i < 0 || i >= touchCount())
        throw IndexOutOfRange("touch index " + std::to_string(i) + " is out of range for " +
                              std::to_string(touchCount()) + " touches");
    // The i-th finger in the order they went down: the one with i fingers down before it.
    for (const Finger& f : fingers_) {
        if (!f.active)
            continue;
        int before = 0;
        // If finger 3 went down with order 5 and finger 0 with order 6, finger 3 has none before
        // it and is touch(0), while finger 0 has one and is touch(1).
        for (const Finger& o : fingers_)
            before += o.active && o.downOrder < f.downOrder;
        if (before == i)
            return f.touch;
    }
    return fingers_[0].touch; // not reached: the active fingers' orders are distinct
}

bool Input::fingerDown(int finger) const
{
    // A finger stays active during the frame that reports its Ended or Canceled, so touchCount()
    // still includes it; the phase test is what makes it read as up here.
    return finger >= 0 && finger < kMaxFingers && fingers_[finger].active &&
           fingers_[finger].touch.phase != TouchPhase::Ended && fingers_[finger].touch.phase != TouchPhase::Canceled;
}

Vec2 Input::fingerPosition(int finger) const
{
    // A lifted finger keeps giving its last position; a number out of range gives a zero vector.
    return finger >= 0 && finger < kMaxFingers ? fingers_[finger].touch.position : Vec2{};
}

double Input::pressDuration(const Engine& e) const
{
    // pressedAt_ keeps its old value after a release, so pressed_ decides whether it counts.
    return pressed_ ? e.time() - pressedAt_ : 0;
}

void Input::inputPhase(Engine& e)
{
    // Hooks may queue more input; that waits for the next frame.
    std::vector<PointerEvent> events = advanceTouch(e);
    // Events carried by the touch change go first, then those queued for an object alone, in the
    // order they were queued.
    for (auto& ev : pointerQueue_)
        events.push_back(std::move(ev));
    // Cleared before delivery, so that events queued by a hook land in an empty queue; clearing
    // afterwards would lose them.
    pointerQueue_.clear();
    for (auto& ev : events)
        deliver(e, ev);
}

std::vector<Input::PointerEvent> Input::advanceTouch(Engine& e)
{
    // Runs before the queue is looked at, so last frame's phases are retired even when no new
    // change is waiting.
    for (Finger& f : fingers_) {
        if (!f.active)
            continue;
        if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) {
            f.active = false;
        } else {
            f.touch.phase = TouchPhase::Stationary;
            f.touch.deltaPosition = {};
        }
    }
    if (touchQueue_.empty())
        return {};
    // Taking one change per frame keeps a quick tap visible: Began and Ended queued together are
    // read in two successive frames.
    TouchChange c = std::move(touchQueue_.front());
    touchQueue_.pop_front();
    Finger& f = fingers_[c.finger];
    const double now = e.time();
    // The pointer follows the first finger down.
    auto first = [&] {
        // With finger 0 down before finger 1, moving finger 1 leaves the pointer alone. Once
        // finger 0 is no longer active, finger 1 is first and its next change moves the pointer.
        for (const Finger& o : fingers_)
            if (o.active && &o != &f && o.downOrder < f.downOrder)
                return false;
        return true;
    };
    if (c.phase == TouchPhase::Began) {
        // The same finger going down again while it is down reads as that finger moving.
        if (!f.active) {
            f.active = true;
            // The count only goes up, so no two active fingers share an order, which touch(i)
            // relies on.
            f.downOrder = ++downCount_;
            f.touch = Touch{c.finger, TouchPhase::Began, c.position, {}, 0};
            f.changedAt = now;
            if (first())
                pointerPosition_ = c.position;
            return std::move(c.events);
        }
        // Carries on below as a move and keeps downOrder, so the finger holds its place in
        // touch(i).
        c.phase = TouchPhase::Moved;
    }
    if (!f.active)
        return std::move(c.events); // a move or end without a touch down: nothing a screen would report
    // cancelTouch passes no real position; using the last one gives a zero delta and keeps the
    // pointer from jumping to the origin.
    if (c.phase == TouchPhase::Canceled)
        c.position = f.touch.position;
    f.touch.phase = c.phase;
    // The delta needs the old position, so it comes before the assignment below; deltaTime needs
    // the old changedAt in the same way. A finger down at x = 100 at time 2.0 and moved to 110 at
    // 2.5 reads a delta of 10 over 0.5, however many stationary frames lay between.
    f.touch.deltaPosition = c.position - f.touch.position;
    f.touch.position = c.position;
    f.touch.deltaTime = now - f.changedAt;
    f.changedAt = now;
    if (first())
        pointerPosition_ = c.position;
    return std::move(c.events);
}

void Input::deliver(Engine& e, const PointerEvent& ev)
{
    GameObject* g = ev.target.get();
    // The target may have gone or been hidden since the event was queued; the event is then
    // dropped before it touches any pointer state.
    if (!g || !g->activeInHierarchy() || g->destroyPending())
        return;
    // Text events end in this block: they move no pointer and reach only the input field.
    if (ev.kind == PointerKind::Type || ev.kind == PointerKind::Submit) {
        auto* f = g->getComponent<InputField>();
        if (!f || !f->editable())
            return;
        if (ev.kind == PointerKind::Type)
            e.dispatch("typing", f, [&] { f->setText(ev.text); });
        else
            e.dispatch("submit", f, [&] { f->submit(); });
        return;
    }
    if (ev.kind == PointerKind::TouchDown) {
        // A touch on a collider skips the pointer code below, so the pointer position and the
        // pressed object stay as they were.
        auto* col = g->getComponent<Collider>();
        if (!col || !col->touchable())
            return;
    } else {
        if (ev.position) {
            pointerPosition_ = *ev.position;
        } else {
            Vec3 p = g->transform().position();
            pointerPosition_ = {p.x, p.y};
        }
        // A drag whose canvas went out of view (a sign lost) stays where it was on the canvas.
        if (ev.canvasPosition)
            pointerInCanvas_ = *ev.canvasPosition;
        else if (ev.kind != PointerKind::Drag && ev.kind != PointerKind::EndDrag)
            pointerInCanvas_ = pointerPosition_;
        // Updated before the hooks run: onPointerDown already finds its object in pressedObject(),
        // and onPointerUp finds null. An Up on some other object leaves the press standing.
        if (ev.kind == PointerKind::Down) {
            pressed_ = Ref<GameObject>(g);
            pressedAt_ = e.time();
        } else if (ev.kind == PointerKind::Up && pressed_.get() == g) {
            pressed_ = nullptr;
        }
    }
    // A hook may add, remove or hide; take the list first and check each one as it comes.
    std::vector<Ref<Component>> targets;
    // Components that a hook adds are not in this list and miss the current event.
    for (auto& c : g->components())
        targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        switch (ev.kind) {
        case PointerKind::Down:
            e.dispatch("onPointerDown", c, [c] { c->onPointerDown(); });
            break;
        case PointerKind::Up:
            e.dispatch("onPointerUp", c, [c] { c->onPointerUp(); });
            break;
        case PointerKind::Click:
            e.dispatch("onPointerClick", c, [c] { c->onPointerClick(); });
            break;
        case PointerKind::TouchDown:
            e.dispatch("onTouchDown", c, [c] { c->onTouchDown(); });
            break;
        case PointerKind::BeginDrag:
            // DragHandler is not a Component, so the cast across finds whether this component
            // takes drags; others are passed over.
            if (auto* d = dynamic_cast<DragHandler*>(c))
                e.dispatch("onBeginDrag", c, [d] { d->onBeginDrag(); });
            break;
        case PointerKind::Drag:
            if (auto* d = dynamic_cast<DragHandler*>(c))
                e.dispatch("onDrag", c, [d] { d->onDrag(); });
            break;
        case PointerKind::EndDrag:
            if (auto* d = dynamic_cast<DragHandler*>(c))
                e.dispatch("onEndDrag", c, [d] { d->onEndDrag(); });
            break;
        // Type and Submit have returned above.
        default:
            break;
        }
    }
}

void Input::onSceneUnload(Engine&, Scene&)
{
    // Input aimed at the old scene's objects has nowhere to go; a finger on the screen stays.
    pointerQueue_.clear();
    pressed_ = nullptr;
}

namespace {

std::string hidden(const GameObject& g)
{
    // Empty means shown; callers return any other text as their own answer.
    return g.activeInHierarchy() && !g.destroyPending() ? std::string{} : g.path() + " is not shown";
}

} // namespace

std::string Input::whyNotClickable(const GameObject& g)
{
    if (auto why = hidden(g); !why.empty())
        return why;
    auto* b = g.getComponent<Button>();
    if (!b)
        return g.path() + " has no button";
    // enabled() is enough here, since hidden() has already ruled out an inactive object.
    if (!b->enabled())
        return "the button of " + g.path() + " is disabled";
    if (!b->interactable())
        return "the button of " + g.path() + " is not interactable";
    return {};
}

std::string Input::whyNotPressable(const GameObject& g)
{
    if (auto why = hidden(g); !why.empty())
        return why;
    // A press needs no particular component on its target, only a UI transform.
    if (!dynamic_cast<const RectTransform*>(&g.transform()))
        return g.path() + " is not a UI object";
    return {};
}

std::string Input::whyNotTouchable(const GameObject& g)
{
    if (auto why = hidden(g); !why.empty())
        return why;
    auto* c = g.getComponent<Collider>();
    if (!c)
        return g.path() + " has no collider";
    if (!c->enabled())
        return "the collider of " + g.path() + " is disabled";
    return {};
}

std::string Input::whyNotTypable(const GameObject& g)
{
    if (auto why = hidden(g); !why.empty())
        return why;
    auto* f = g.getComponent<InputField>();
    if (!f)
        return g.path() + " has no input field";
    // Together with hidden(), this and the next test are the conditions of InputField::editable,
    // split so that each has its own message.
    if (!f->enabled())
        return "the input field of " + g.path() + " is disabled";
    if (!f->interactable())
        return "the input field of " + g.path() + " is not interactable";
    return {};
}

void installUi(Engine& e)
{
    Screen::of(e);
    // A second call keeps the installed Input with its queues and finger state.
    if (!e.findService<Input>())
        e.installService(std::make_shared<Input>());
}

} // namespace zq
