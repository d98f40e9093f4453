#pragma once

#include <string>

namespace zq {

// The keys a desktop window hands on. Back is the phone's back button (Backspace on a keyboard
// when no field is being typed into).
enum class WindowKey
{
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Back,
    Enter,
    Space,
    Help,
    Other
};

// What a desktop window reports, in window pixels (top left origin), independent of the window
// library.
struct WindowEvent
{
    enum class Kind
    {
        Close,     // the window was closed
        MouseDown, // the left button
        MouseUp,
        MouseMove,
        Key,  // a key went down
        Text, // text typed (UTF-8), for a field being typed into
        FocusLost,
        FocusGained,
        Exposed, // the window's picture must be shown again (uncovered, resized)
    };
    explicit WindowEvent(Kind k, int px = 0, int py = 0) : kind(k), x(px), y(py) {}
    Kind kind;
    int x = 0, y = 0;
    WindowKey key = WindowKey::Other;
    std::string text;
};

} // namespace zq
