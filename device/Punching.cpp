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
    return punchLoop(*this, 10, scale, time, pause);
}

void Punching::describe(TypeInfo<Punching>& t)
{
    t.field("pause", &Punching::pause)
        .field("scale", &Punching::scale)
        .field("time", &Punching::time)
        .routine("punching", &Punching::punching);
}
