#pragma once

#include "platform/scene/Routine.h"

namespace zq {
class Component;
}

// The punch loop shared by Punching and doTweenPunch: waits a random whole number of seconds
// below firstWaitBound, then punches the component's object's scale by (scale, scale, scale) over
// time seconds (no vibrato, full elasticity) every pause seconds, in real time, without end. The
// settings are the component's fields, read as they are at each punch.
zq::Routine punchLoop(zq::Component& c, int firstWaitBound, const float& scale, const float& time,
                      const float& pause);
