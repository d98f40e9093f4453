#include "device/PunchLoop.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenEngine.h"

using namespace zq;

Routine punchLoop(Component& c, int firstWaitBound, const float& scale, const float& time, const float& pause)
{
    co_await waitForSecondsRealtime(c.engine().random().range(0, firstWaitBound));
    for (;;) {
        TweenEngine::of(c.engine()).punchScale(c.transform(), Vec3{scale, scale, scale}, time, 0, 1);
        // The next punch is timed from this one's start, not its end.
        co_await waitForSecondsRealtime(pause);
    }
}
