#pragma once

#include "platform/scene/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <optional>

namespace zq {

class GameObject;

// The one way a finger reaches the game, for every host: the window's mouse, and the play script's
// click, tap, touch, longpress and swipe (and so the terminal's numbered clicks). A finger at a
// screen pixel (origin lower left) is hit-tested as the frame is drawn (hitAt) and becomes what a
// phone's touch screen raises; each change of the finger is delivered in one frame together with
// the pointer events it causes (Input::touchChange), so the small UI behaviours that read the
// touch see the same finger as the buttons:
//
//   press    the touch begins; pointer down on the UI object under the finger that handles
//            presses, or, off the UI, a touch on the 3D object under it
//   move     the touch moves; once the finger is kDragThreshold pixels from where it went down, a
//            drag begins on the nearest object at or above the touched graphic that takes drags
//            (begin drag, then drag in the same frame and on every move after); when that is not
//            the pressed object the press is given up (pointer up, no click), as a phone's list
//            takes the finger from the button it went down on
//   release  the touch ends; pointer up on the pressed object and a click when the finger is
//            still over it (hit-tested again where it lifts); the drag ends
//
// Moves are gathered and handed on by flush(), so that a fast mouse does not queue a backlog: a
// window flushes once before each frame, a script after each move.
class TouchScreen : public EngineSystem
{
public:
    // Pixels a finger moves before its touch counts as a drag.
    static constexpr float kDragThreshold = 10;

    explicit TouchScreen(Engine& engine) : engine_(engine) {}
    // The engine's touch screen, installed on first use.
    static TouchScreen& of(Engine& engine);

    void press(Vec2 p);
    void move(Vec2 p);
    void release(Vec2 p);
    void flush();
    bool down() const { return down_; }

    // The input field the last press landed on while it still shows; typed keys go to it.
    GameObject* focusedField() const;
    void clearFocus() { field_ = nullptr; }

    void onSceneUnload(Engine&, Scene&) override;

private:
    Engine& engine_;
    bool down_ = false;
    Vec2 start_{};
    std::optional<Vec2> pendingMove_;
    Ref<GameObject> pressed_; // the object the press went to, until it is given up
    Ref<GameObject> dragTarget_;
    bool dragging_ = false;
    Ref<GameObject> field_;
};

} // namespace zq
