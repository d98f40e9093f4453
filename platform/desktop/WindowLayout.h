#pragma once

#include "platform/core/Math.h"

#include <optional>

namespace zq {

// A rectangle in window pixels: x, y is the top left corner, y grows downwards (as windows count).
struct WindowRect
{
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const WindowRect&) const = default;
};

// Where the phone's screen and the tray of signs go in a desktop window: the tray is a strip
// along the bottom edge, the phone's screen fills the rest, scaled to fit with its proportions
// kept and centred (bars on the sides or above and below are left empty).
class WindowLayout
{
public:
    WindowLayout(int windowWidth, int windowHeight, int screenWidth, int screenHeight, int trayHeight);

    // The window size for a screen on a display of that size: the largest scale, at most 1, at
    // which the screen and the tray fit in nine tenths of the display.
    static WindowRect initialWindow(int displayWidth, int displayHeight, int screenWidth, int screenHeight,
                                    int trayHeight);

    const WindowRect& screen() const { return screen_; }
    const WindowRect& tray() const { return tray_; }
    // Screen pixels per window pixel.
    float scale() const { return scale_; }

    // The phone's screen pixel (origin lower left, as the engine counts) under a window pixel;
    // none outside the screen.
    std::optional<Vec2> toScreen(int windowX, int windowY) const;
    // The same, clamped onto the screen's edge: for a finger dragged off the screen.
    Vec2 toScreenClamped(int windowX, int windowY) const;

private:
    int screenWidth_, screenHeight_;
    WindowRect screen_, tray_;
    float scale_ = 1;
};

} // namespace zq
