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
// along the bottom edge or the right edge, the phone's screen fills the rest, scaled to fit with
// its proportions kept and centred (bars on the sides or above and below are left empty).
class WindowLayout
{
public:
    enum class TraySide
    {
        Bottom,
        Right
    };
    // trayBreadth is the strip's height at the bottom, its width at the right.
    WindowLayout(int windowWidth, int windowHeight, int screenWidth, int screenHeight, int trayBreadth,
                 TraySide side = TraySide::Bottom);

    // The window size for a screen on a display of that size: the largest scale, at most 1, at
    // which the screen and the tray fit in nine tenths of the display.
    static WindowRect initialWindow(int displayWidth, int displayHeight, int screenWidth, int screenHeight,
                                    int trayHeight);

    // The smallest share of its pixels that the phone's screen is shown at, so that its smallest
    // text (28 pixels on a 1080 x 1920 screen) stays legible, about 8 window pixels (body text of
    // 32 to 44 pixels 9 to 12), and a 1024 x 600 display still shows the whole screen.
    static constexpr double kMinScale = 0.28;
    // A window for the whole height of a display (its usable area, less the window's title bar),
    // with a tray of signs at its right: the phone's screen as tall as fits, at least kMinScale of
    // its size and at most its own size, and the tray beside it as wide as trayWidth(screenHeight)
    // asks. The window may overhang a display too small even for that, rather than turn illegible.
    static WindowRect sideTrayWindow(int usableWidth, int usableHeight, int screenWidth, int screenHeight,
                                     int signs);
    // How wide a side tray of that many signs is beside a screen shown that high: room for
    // thumbnails of about a tenth of the height in as many columns as the height calls for.
    static int sideTrayWidth(int shownScreenHeight, int signs);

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
