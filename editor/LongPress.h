#pragma once

// The long-press timing of the editor's press gestures, on game time: while the pointer is down
// the time held grows by each frame's game time; on the first frame at which it reaches the hold
// time the press fires once and the gesture is idle again (a new press is needed for the next).
// Returns whether it fired this frame.
inline bool longPressFires(bool& down, float& downTime, float holdTime, float frameTime)
{
    if (!down)
        return false;
    downTime += frameTime;
    if (downTime < holdTime)
        return false;
    down = false;
    downTime = 0;
    return true;
}
