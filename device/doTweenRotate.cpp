/*
 * Starts a single world rotation tween on awake and does nothing afterwards.
 */
#include "device/doTweenRotate.h"

#include "platform/scene/Registry.h"
#include "platform/tween/TweenEngine.h"

using namespace zq;

void doTweenRotate::awake()
{
    // angle is where the turn ends, not an amount to add: an object already at (0, 0, 90) with
    // that angle stays put.
    TweenEngine::of(engine()).rotateWorld(transform(), angle, time);
}

void doTweenRotate::describe(TypeInfo<doTweenRotate>& t)
{
    t.doc("One turn of its object's world rotation to angle (Euler degrees) over time seconds, the shortest "
          "way, from its creation.");
    t.field("angle", &doTweenRotate::angle)
        .doc("The world rotation to turn to, in Euler degrees.")
        .field("time", &doTweenRotate::time)
        .doc("Seconds the turn lasts.");
}
