/*
 * Splits a desktop window into the phone's screen and the tray, picks window sizes for a display,
 * and maps window pixels back to screen pixels. The constructor fixes both rectangles and one
 * scale, which the two mapping methods then use, so a resized window needs a new layout. The
 * static sizing methods run before a layout exists and return a rectangle at 0, 0 of which only
 * the size matters.
 */
#include "platform/desktop/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace zq {

// For example, an 800 x 1000 window with a 100 pixel bottom tray and a 1080 x 1920 screen leaves
// an area of 800 x 900. The height limits the fit to 0.46875, so the screen is shown 506 x 900 at
// x 147, y 0.
WindowLayout::WindowLayout(int windowWidth, int windowHeight, int screenWidth, int screenHeight,
                           int trayBreadth, TraySide side)
    : screenWidth_(std::max(1, screenWidth)), screenHeight_(std::max(1, screenHeight))
{
    windowWidth = std::max(1, windowWidth);
    windowHeight = std::max(1, windowHeight);
    const bool right = side == TraySide::Right;
    // At least one pixel is left for the screen, so the area and the fit stay above zero.
    trayBreadth = std::clamp(trayBreadth, 0, (right ? windowWidth : windowHeight) - 1);
    const int areaWidth = right ? windowWidth - trayBreadth : windowWidth;
    const int areaHeight = right ? windowHeight : windowHeight - trayBreadth;
    const double fit = std::min(double(areaWidth) / screenWidth_, double(areaHeight) / screenHeight_);
    const int w = std::max(1, int(std::lround(screenWidth_ * fit)));
    const int h = std::max(1, int(std::lround(screenHeight_ * fit)));
    screen_ = {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
    tray_ = right ? WindowRect{areaWidth, 0, trayBreadth, windowHeight}
                  : WindowRect{0, areaHeight, windowWidth, trayBreadth};
    // Taken from the rounded width and used for both axes, so y can be off by a fraction; the
    // clamping in toScreenClamped absorbs any overshoot.
    scale_ = float(screenWidth_) / float(w);
}

WindowRect WindowLayout::initialWindow(int displayWidth, int displayHeight, int screenWidth, int screenHeight,
                                       int trayHeight)
{
    screenWidth = std::max(1, screenWidth);
    screenHeight = std::max(1, screenHeight);
    // The tray keeps its height at every scale, so it comes off the room before the screen is
    // scaled.
    const double room = std::max(1.0, displayHeight * 0.9 - trayHeight);
    const double s = std::min({1.0, displayWidth * 0.9 / screenWidth, room / screenHeight});
    const int w = std::max(1, int(std::lround(screenWidth * s)));
    const int h = std::max(1, int(std::lround(screenHeight * s)));
    return {0, 0, w, h + trayHeight};
}

int WindowLayout::sideTrayWidth(int shownScreenHeight, int signs)
{
    // No signs means no tray at all, not even its padding.
    if (signs <= 0)
        return 0;
    // Thumbnails of a tenth of the height (at least 56 pixels, which tells the demo's signs
    // apart), each with a line of label under it, in as few columns as the height allows.
    const int thumb = std::max(56, shownScreenHeight / 10);
    const int cell = thumb + 12 + 22; // padding and the label line
    const int rows = std::max(1, (shownScreenHeight - 12) / cell);
    // Rounds up. Ten signs beside a height of 960 give thumbnails of 96, cells of 130, 7 rows and
    // so 2 columns, 228 pixels wide.
    const int columns = (signs + rows - 1) / rows;
    return columns * (thumb + 12) + 12;
}

WindowRect WindowLayout::sideTrayWindow(int usableWidth, int usableHeight, int screenWidth, int screenHeight,
                                        int signs)
{
    screenWidth = std::max(1, screenWidth);
    screenHeight = std::max(1, screenHeight);
    double s = std::clamp(double(std::max(1, usableHeight)) / screenHeight, kMinScale, 1.0);
    // Narrow displays: the screen and the tray share the width.
    for (int tries = 0; tries < 8; ++tries) {
        const int h = int(std::lround(screenHeight * s));
        const int w = int(std::lround(screenWidth * s));
        if (w + sideTrayWidth(h, signs) <= usableWidth || s <= kMinScale)
            break;
        // The tray does not shrink in step with the screen (thumbnails have a minimum, and fewer
        // rows mean more columns), so one correction may not be enough and the width is measured
        // again.
        s = std::max(kMinScale, s * double(usableWidth) / double(w + sideTrayWidth(h, signs)));
    }
    const int h = std::max(1, int(std::lround(screenHeight * s)));
    const int w = std::max(1, int(std::lround(screenWidth * s)));
    return {0, 0, w + sideTrayWidth(h, signs), h};
}

std::optional<Vec2> WindowLayout::toScreen(int windowX, int windowY) const
{
    if (!screen_.contains(windowX, windowY))
        return std::nullopt;
    return toScreenClamped(windowX, windowY);
}

Vec2 WindowLayout::toScreenClamped(int windowX, int windowY) const
{
    // The centre of the window pixel, in screen pixels; the engine's y grows upwards.
    const float x = (float(windowX - screen_.x) + 0.5f) * scale_;
    // The half pixel aims at the middle of the window pixel; y is then flipped by taking it from
    // the screen's height.
    const float yDown = (float(windowY - screen_.y) + 0.5f) * scale_;
    return {std::clamp(x, 0.0f, float(screenWidth_)),
            std::clamp(float(screenHeight_) - yDown, 0.0f, float(screenHeight_))};
}

} // namespace zq
