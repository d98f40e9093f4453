#include "device/doTweenRotate.h"

#include "platform/scene/Registry.h"
#include "platform/tween/TweenEngine.h"

using namespace zq;

void doTweenRotate::awake()
{
    tweensOf(engine()).rotateWorld(transform(), angle, time);
}

void doTweenRotate::describe(TypeInfo<doTweenRotate>& t)
{
    t.field("angle", &doTweenRotate::angle).field("time", &doTweenRotate::time);
}
