#pragma once

#include "platform/core/Math.h"

namespace zq {

class Engine;

// The size of the screen in pixels, one per engine. The scene loader sets it from the quest's
// manifest; until then it is a portrait phone screen.
class Screen
{
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    int width() const { return width_; }
    int height() const { return height_; }
    // Sides below 1 are refused (std::invalid_argument): layout divides by them.
    void setSize(int width, int height);
    Vec2 size() const { return {float(width_), float(height_)}; }

    // The engine's screen, installed on first use.
    static Screen& of(Engine& e);
    // The screen size for code that may run without an engine (free-standing template objects).
    static Vec2 sizeOf(Engine* e);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

// Shorthands for game code: the current engine's screen.
int screenWidth();
int screenHeight();

} // namespace zq
