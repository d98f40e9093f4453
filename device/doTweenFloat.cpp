/*
 * Runs an endless routine, started by name on awake, that picks a random offset from the object's
 * current place and hands the move to the tween engine.
 */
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
    // The upper bound is itself random: with pause 5 and time 20, r is at most 20, so the wait is
    // at most 25 seconds.
    co_await waitForSecondsRealtime(random.range(0.0f, pause + r));
    for (;;) {
        // Read anew for each move, so offsets add up and the object can wander further than
        // distance from where it began.
        Vec3 p = transform().position();
        float dx = random.range(-distance, distance);
        float dy = random.range(-distance, distance);
        TweenEngine::of(engine()).moveWorld(transform(), Vec3{p.x + dx, p.y + dy, 0}, time);
        co_await waitForSecondsRealtime(pause);
    }
}

void doTweenFloat::describe(TypeInfo<doTweenFloat>& t)
{
    t.doc("Drifts its object to random nearby points in the plane z = 0: after a random first wait, a move "
          "of time seconds starts every pause seconds, up to distance away on each axis.");
    t.field("pause", &doTweenFloat::pause)
        .doc("Seconds between the starts of two drifts.")
        .field("distance", &doTweenFloat::distance)
        .doc("How far away a drift may go.")
        .field("time", &doTweenFloat::time)
        .doc("Seconds one drift lasts.")
        .routine("floating", &doTweenFloat::floating);
}
