/*
 * Sets two separate effects going on awake: a single world rotation tween, and a routine that
 * leaves repeated scale punches to the shared punchLoop. One changes rotation and the other scale.
 */
#include "device/doTweenPunch.h"

#include "device/PunchLoop.h"
#include "platform/scene/Registry.h"
#include "platform/tween/TweenEngine.h"

using namespace zq;

void doTweenPunch::awake()
{
    TweenEngine::of(engine()).rotateWorld(transform(), Vec3{0, 0, 180}, 100.0f);
    startRoutine("punching");
}

Routine doTweenPunch::punching()
{
    // The loop keeps references to these three fields, so it must not outlive this component.
    return punchLoop(*this, 5, scale, time, pause);
}

void doTweenPunch::describe(TypeInfo<doTweenPunch>& t)
{
    t.doc("A slow half-turn about z over 100 seconds, and after a random whole number of seconds (0 to 4) a "
          "punch of its scale every pause seconds.");
    t.field("pause", &doTweenPunch::pause)
        .doc("Seconds between two punches.")
        .field("scale", &doTweenPunch::scale)
        .doc("How far each punch pushes the scale.")
        .field("time", &doTweenPunch::time)
        .doc("Seconds one punch lasts.")
        .routine("punching", &doTweenPunch::punching);
}
