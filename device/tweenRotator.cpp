/*
 * Queues one local rotation tween on awake; setDelay postpones its start.
 */
#include "device/tweenRotator.h"

#include "platform/tween/TweenEngine.h"

using namespace zq;

void tweenRotator::awake()
{
    TweenEngine::of(engine()).rotateLocal(transform(), Vec3{0, 0, 180}, 1.0f).setDelay(3.0f);
}
