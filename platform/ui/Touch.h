#pragma once

#include "platform/core/Math.h"

namespace zq {

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

const char* touchPhaseName(TouchPhase p);

// A finger on the screen, as seen in one frame. Positions are screen pixels, origin lower left.
struct Touch
{
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Vec2 deltaPosition{}; // since the previous frame
    double deltaTime = 0; // game time since the previous change of this touch
};

} // namespace zq
