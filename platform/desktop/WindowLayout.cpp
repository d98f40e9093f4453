/*
 * Fits a fixed-size screen above a tray in a window and maps window pixels back to screen pixels.
 * The constructor settles the rectangles and the scale once; toScreen rejects points outside the
 * screen rectangle and leaves the arithmetic to toScreenClamped. Window and screen sizes below 1
 * are raised to 1, so the divisions stay defined.
 */
#include "platform/desktop/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace zq {

WindowLayout::WindowLayout(int windowWidth, int windowHeight, int screenWidth, int screenHeight,
                           int trayHeight)
    : screenWidth_(std::max(1, screenWidth)), screenHeight_(std::max(1, screenHeight))
{
    windowWidth = std::max(1, windowWidth);
    windowHeight = std::max(1, windowHeight);
    // At least one row stays above the tray, so areaHeight is never 0.
    trayHeight = std::clamp(trayHeight, 0, windowHeight - 1);
    const int areaHeight = windowHeight - trayHeight;
    // A 540x1060 window with a tray of 100 and a 1080x1920 screen gives min(540/1080, 960/1920) =
    // 0.5: a 540x960 rectangle and a scale_ of 2.
    const double fit = std::min(double(windowWidth) / screenWidth_, double(areaHeight) / screenHeight_);
    const int w = std::max(1, int(std::lround(screenWidth_ * fit)));
    const int h = std::max(1, int(std::lround(screenHeight_ * fit)));
    screen_ = {(windowWidth - w) / 2, (areaHeight - h) / 2, w, h};
    tray_ = {0, areaHeight, windowWidth, trayHeight};
    scale_ = float(screenWidth_) / float(w);
}

WindowRect WindowLayout::initialWindow(int displayWidth, int displayHeight, int screenWidth, int screenHeight,
                                       int trayHeight)
{
    screenWidth = std::max(1, screenWidth);
    screenHeight = std::max(1, screenHeight);
    const double room = std::max(1.0, displayHeight * 0.9 - trayHeight);
    const double s = std::min({1.0, displayWidth * 0.9 / screenWidth, room / screenHeight});
    const int w = std::max(1, int(std::lround(screenWidth * s)));
    const int h = std::max(1, int(std::lround(screenHeight * s)));
    return {0, 0, w, h + trayHeight};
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
    // With scale_ 2 and 1920 screen rows, the top window row gives yDown 1 and a result of 1919.
    const float yDown = (float(windowY - screen_.y) + 0.5f) * scale_;
    return {std::clamp(x, 0.0f, float(screenWidth_)),
            std::clamp(float(screenHeight_) - yDown, 0.0f, float(screenHeight_))};
}

} // namespace zq
