#pragma once

#include "platform/scene/Component.h"

namespace zq {
template <class T> class TypeInfo;
}

// What the editor's two press gestures share: the pointer's down state and the long-press timing
// on game time. While the pointer is down the time held grows by each frame's game time; on the
// first frame at which it reaches the hold time the long press fires once and the gesture is idle
// again (a new press is needed for the next); lifting the pointer before that resets it.
class PressGesture : public zq::Component
{
public:
    void onPointerDown() override { down = true; }
    void onPointerUp() override { Reset(); }
    // Runs the timing, then onLongPressDue on the frame the long press fires.
    void update() override;

    static void describe(zq::TypeInfo<PressGesture>& t);

protected:
    virtual void onLongPressDue() = 0;
    void Reset()
    {
        down = false;
        downTime = 0;
    }

private:
    float holdTime = 1; // seconds; set in the scene
    bool down = false;
    float downTime = 0;
};
