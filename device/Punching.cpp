/*
 * Starts its routine by name on awake and leaves the first wait and the repeated punches to the
 * shared punchLoop.
 */
#include "device/Punching.h"

#include "device/PunchLoop.h"
#include "platform/scene/Registry.h"

using namespace zq;

void Punching::awake()
{
    startRoutine("punching");
}

Routine Punching::punching()
{
    // The fields go by reference, so a changed scale, time or pause counts from its next use in
    // the loop.
    return punchLoop(*this, 10, scale, time, pause);
}

void Punching::describe(TypeInfo<Punching>& t)
{
    t.doc("After a random whole number of seconds (0 to 9), punches its object's scale every pause seconds, "
          "each punch lasting time seconds, without end.");
    t.field("pause", &Punching::pause)
        .doc("Seconds between two punches.")
        .field("scale", &Punching::scale)
        .doc("How far each punch pushes the scale.")
        .field("time", &Punching::time)
        .doc("Seconds one punch lasts.")
        .routine("punching", &Punching::punching);
}
