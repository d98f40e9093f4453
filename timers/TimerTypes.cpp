/*
 * Registers the four countdown components by name with Component as their base; the two from
 * namespace Zandor go in under their bare class names.
 */
#include "timers/TimerTypes.h"

#include "platform/scene/Registry.h"
#include "timers/CountdownCaption.h"
#include "timers/LeftTimer.h"
#include "timers/TimerScript.h"
#include "timers/totalTimer.h"

using namespace zq;

void registerTimerTypes(Registry& r)
{
    r.component<Zandor::LeftTimer, Component>("LeftTimer");
    r.component<Zandor::totalTimer, Component>("totalTimer");
    r.component<TimerScript, Component>("TimerScript");
    r.component<CountdownCaption, Component>("CountdownCaption");
}
