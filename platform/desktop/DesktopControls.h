#pragma once

#include "platform/desktop/WindowEvent.h"
#include "platform/desktop/WindowLayout.h"
#include "platform/core/Ref.h"
#include "platform/touch/TouchScreen.h"

#include <string>

namespace zq {

class Engine;
class SignTray;
class SimulatedCamera;

// What the player does in a desktop window, handed to the game:
//
//   the mouse on the phone's screen   a finger on the engine's TouchScreen: UI presses and clicks,
//                                     touches, drags, taps on 3D objects; a drag may leave the
//                                     screen and is then held at its edge
//   a click on a sign in the tray     holds it up to the simulated camera, or takes it away
//   F1..F12, Escape, Back, Enter,     the keys of the game (Engine::pressKey); while an input field
//   Space                             is being typed into (the last press landed on it), typed text
//                                     goes into it, Back deletes the last character, Enter submits
//                                     and Escape stops typing
//   H                                 shows or hides the help; while it shows, a click or a key
//                                     other than H only hides it
//   the window losing or regaining    the app losing or regaining focus
//   focus
//   closing the window                quits the app
class DesktopControls
{
public:
    // Without a simulated camera (a real one) the tray does nothing.
    DesktopControls(Engine& engine, SignTray& tray, SimulatedCamera* camera);

    void handle(const WindowEvent& e, const WindowLayout& layout);
    // Before each frame: hands the gathered pointer moves on.
    void beforeFrame() { pointer_.flush(); }

    bool helpShown() const { return help_; }
    // Whether typed text goes into a field now (a window then reports text).
    bool typing() const { return pointer_.focusedField() != nullptr; }
    // Whether the tray's sign i is held up now.
    bool held(size_t i) const;
    TouchScreen& pointer() { return pointer_; }

private:
    void key(WindowKey k);
    void typeInto(WindowKey k);
    // The text of the field being typed into as the typing so far leaves it (the field itself
    // changes only when the input is delivered, at the next frame).
    std::string* typedText();
    void clickTray(const WindowEvent& e, const WindowLayout& layout);

    Engine& engine_;
    SignTray& tray_;
    SimulatedCamera* camera_;
    TouchScreen& pointer_;
    bool help_ = false;
    bool appFocused_ = true;
    Ref<GameObject> typedField_;
    std::string typed_;
};

} // namespace zq
