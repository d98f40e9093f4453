#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace zq {

class Engine;
class GameObject;

// Turns a mouse (or one finger) on the window's screen into the engine's input, as a phone's
// touch screen would: the finger's touch (began, moved, ended) always, and
//
//   a press on a UI object  ->  pointer down on it; the release, pointer up on it, and a click
//                                when the release is over the same object (a press that slides
//                                off and is released elsewhere is no click);
//   a press elsewhere       ->  a touch on the 3D object under the point (picked by the host's
//                                picker: a ray from the AR camera) when there is one.
//
// Positions are screen pixels, origin lower left. Moves are gathered and handed on once a frame
// (flush), so that a fast mouse does not queue a backlog of touch changes.
class PointerBridge
{
public:
    using Picker = std::function<GameObject*(Vec2 screenPoint)>;

    explicit PointerBridge(Engine& engine) : engine_(engine) {}
    void setPicker(Picker p) { picker_ = std::move(p); }

    void press(Vec2 p);
    void drag(Vec2 p);
    void release(Vec2 p);
    // Hands a gathered move on; call once before each frame.
    void flush();
    bool down() const { return down_; }

    // The input field the last press landed on while it still shows; typed keys go to it.
    GameObject* focusedField() const;
    void clearFocus() { field_ = nullptr; }

private:
    Engine& engine_;
    Picker picker_;
    bool down_ = false;
    std::optional<Vec2> pendingMove_;
    Ref<GameObject> pressed_;
    Ref<GameObject> field_;
};

} // namespace zq
