/*
 * Passes one registry to the info screen and timer registration functions.
 */
#include "app/GameTypes.h"

#include "platform/engine/Registry.h"
#include "screens/InfoScreenTypes.h"
#include "timers/TimerTypes.h"

void registerGameTypes(zq::Registry& r)
{
    registerInfoScreenTypes(r);
    registerTimerTypes(r);
}
