#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Touch.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// Pointer and touch input. The host (the headless runner, a window, a test) queues what the player
// does; the engine's input phase delivers it at the start of the next frame:
//
//   pointer down, up and click on a UI object  ->  onPointerDown / onPointerUp / onPointerClick of
//     the object's enabled components, in component order (a Button raises onClick from its
//     click hook while interactable). An object that is not shown when the input is delivered
//     receives nothing.
//   drag begin, drag and drag end on a UI object -> onBeginDrag / onDrag / onEndDrag of the
//     object's enabled components that take drags (DragHandler), in component order.
//   typing and submitting                     ->  the object's InputField, when it is enabled and
//     interactable: setText (onValueChanged) and submit (onSubmit).
//   a touch on an object with a Collider      ->  onTouchDown of the object's enabled components,
//     when the collider is enabled and the object is shown.
//   fingers on the screen                     ->  touchCount() and touch(i) during that frame, the
//     fingers in the order they went down (touch(0) is the first): one queued change per frame
//     (Began, Moved, Ended, Canceled, each for one finger, named by its number from 0 up to
//     kMaxFingers - 1); a frame without a change of a finger that is down reads Stationary for
//     it; the frame after its Ended or Canceled it is gone. A change may carry the pointer events
//     it causes (touchChange); they are delivered in its frame, after the touch is updated, so a
//     hook reads the touch and the pointer where the finger is.
//
// A person's finger goes through TouchScreen (platform/touch), which hit-tests the pixel as drawn
// and queues the change with its pointer events here. The pointer position follows the first
// finger down; a pointer event queued for an object alone (pointerDown(g), as tests do) moves it
// to that object's world position (UI world units are screen pixels).
class Input : public EngineSystem
{
public:
    // The engine's input, installed by installUi.
    static Input& of(Engine& e) { return e.service<Input>(); }

    enum class PointerKind
    {
        Down,
        Up,
        Click,
        TouchDown,
        BeginDrag,
        Drag,
        EndDrag,
        Type,
        Submit
    };
    struct PointerEvent
    {
        PointerKind kind;
        Ref<GameObject> target;
        std::optional<Vec2> position = std::nullopt; // screen pixels; none: the object's position
        std::string text = {};
        // The same point in the units of the canvas object that draws the target (for a drag);
        // none: the screen pixels stand for them.
        std::optional<Vec2> canvasPosition = std::nullopt;
    };

    void pointerDown(GameObject& g) { queue(PointerKind::Down, g); }
    void pointerUp(GameObject& g) { queue(PointerKind::Up, g); }
    void click(GameObject& g) { queue(PointerKind::Click, g); }
    void touchObject(GameObject& g) { queue(PointerKind::TouchDown, g); }
    // Replaces the text of the object's input field, as the player typing it.
    void typeText(GameObject& g, std::string text) { queue(PointerKind::Type, g, std::move(text)); }
    void submit(GameObject& g) { queue(PointerKind::Submit, g); }

    static constexpr int kMaxFingers = 10;
    void beginTouch(Vec2 screenPos, int finger = 0) { touchChange(TouchPhase::Began, screenPos, {}, finger); }
    void moveTouch(Vec2 screenPos, int finger = 0) { touchChange(TouchPhase::Moved, screenPos, {}, finger); }
    void endTouch(Vec2 screenPos, int finger = 0) { touchChange(TouchPhase::Ended, screenPos, {}, finger); }
    void cancelTouch(int finger = 0) { touchChange(TouchPhase::Canceled, {}, {}, finger); }
    // A change of a finger with the pointer events it causes, delivered together in one frame.
    // Throws IndexOutOfRange for a finger outside 0 to kMaxFingers - 1.
    void touchChange(TouchPhase phase, Vec2 screenPos, std::vector<PointerEvent> events, int finger = 0);
    // Touch changes still waiting for a frame (the host runs that many frames to see them all).
    int pendingTouchChanges() const { return static_cast<int>(touchQueue_.size()); }
    // Whether that finger is down (as of the changes delivered so far), and where.
    bool fingerDown(int finger) const;
    Vec2 fingerPosition(int finger) const;

    int touchCount() const;
    // Throws IndexOutOfRange unless 0 <= i < touchCount().
    const Touch& touch(int i) const;

    Vec2 pointerPosition() const { return pointerPosition_; }
    // Where the pointer is in the space of the canvas object that draws what it last reached, in
    // that canvas's own units: a canvas on a sign is not measured in screen pixels.
    Vec2 pointerInCanvas() const { return pointerInCanvas_; }
    // The UI object the pointer went down on and has not come up from; null if none.
    GameObject* pressedObject() const { return pressed_.get(); }
    // Game time since the pointer went down on pressedObject(); 0 when nothing is pressed.
    double pressDuration(const Engine& e) const;

    // Whether a player could do this now; empty when so, else why not (for the script runner).
    static std::string whyNotClickable(const GameObject& g);
    static std::string whyNotPressable(const GameObject& g);
    static std::string whyNotTouchable(const GameObject& g);
    static std::string whyNotTypable(const GameObject& g);

    void inputPhase(Engine& e) override;
    void onSceneUnload(Engine& e, Scene& s) override;

private:
    struct TouchChange
    {
        TouchPhase phase;
        Vec2 position;
        std::vector<PointerEvent> events;
        int finger = 0;
    };
    struct Finger
    {
        Touch touch;
        bool active = false;
        double changedAt = 0;
        long downOrder = 0; // when it went down, for the order of touch(i)
    };

    void queue(PointerKind k, GameObject& g, std::string text = {})
    {
        pointerQueue_.push_back({k, Ref<GameObject>(g), std::nullopt, std::move(text)});
    }
    void deliver(Engine& e, const PointerEvent& ev);
    // The next queued change of the finger; returns the pointer events it carries.
    std::vector<PointerEvent> advanceTouch(Engine& e);

    std::vector<PointerEvent> pointerQueue_;
    std::deque<TouchChange> touchQueue_;
    Finger fingers_[kMaxFingers];
    long downCount_ = 0;
    Vec2 pointerPosition_{};
    Vec2 pointerInCanvas_{};
    Ref<GameObject> pressed_;
    double pressedAt_ = 0;
};

// Installs the UI services on an engine: the screen size (unless one is already set) and Input.
void installUi(Engine& e);

} // namespace zq
