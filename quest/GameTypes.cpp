/*
 * Passes one registry to the registration functions for quest, step, screen, info screen and timer
 * types, in that order.
 */
#include "quest/GameTypes.h"

#include "platform/engine/Registry.h"
#include "quest/QuestTypes.h"
#include "screens/InfoScreenTypes.h"
#include "screens/ScreenTypes.h"
#include "steps/StepTypes.h"
#include "timers/TimerTypes.h"

void registerGameTypes(zq::Registry& r)
{
    registerQuestTypes(r);
    registerStepTypes(r);
    registerScreenTypes(r);
    registerInfoScreenTypes(r);
    registerTimerTypes(r);
}
