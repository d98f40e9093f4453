#include "device/doTweenFloat.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenEngine.h"

using namespace zq;

void doTweenFloat::awake()
{
    startRoutine("floating");
}

Routine doTweenFloat::floating()
{
    Random& random = engine().random();
    float r = random.range(0.0f, time);
    co_await waitForSecondsRealtime(random.range(0.0f, pause + r));
    for (;;) {
        Vec3 p = transform().position();
        float dx = random.range(-distance, distance);
        float dy = random.range(-distance, distance);
        tweensOf(engine()).moveWorld(transform(), Vec3{p.x + dx, p.y + dy, 0}, time);
        co_await waitForSecondsRealtime(pause);
    }
}

void doTweenFloat::describe(TypeInfo<doTweenFloat>& t)
{
    t.field("pause", &doTweenFloat::pause)
        .field("distance", &doTweenFloat::distance)
        .field("time", &doTweenFloat::time)
        .routine("floating", &doTweenFloat::floating);
}
