#include "device/doTweenPunch.h"

#include "device/PunchLoop.h"
#include "platform/scene/Registry.h"
#include "platform/tween/TweenEngine.h"

using namespace zq;

void doTweenPunch::awake()
{
    tweensOf(engine()).rotateWorld(transform(), Vec3{0, 0, 180}, 100.0f);
    startRoutine("punching");
}

Routine doTweenPunch::punching()
{
    return punchLoop(*this, 5, scale, time, pause);
}

void doTweenPunch::describe(TypeInfo<doTweenPunch>& t)
{
    t.field("pause", &doTweenPunch::pause)
        .field("scale", &doTweenPunch::scale)
        .field("time", &doTweenPunch::time)
        .routine("punching", &doTweenPunch::punching);
}
