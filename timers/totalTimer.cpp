/*
 * Counts the whole quest down on the label of its own object, with the arithmetic and text left to
 * CountdownText. The count rests on curTime: the focus handler adds to it, the setter from
 * QuestCountdown overwrites it, and each tick recomputes leftSec from it. A value written from
 * outside therefore shows at the next tick.
 */
#include "timers/totalTimer.h"

#include "platform/ar/CameraDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"
#include "timers/CountdownText.h"

#include <string>

using namespace zq;

namespace Zandor {

void totalTimer::start()
{
    startRoutine("StartCounter");
    Application::of(engine()).setRunInBackground(true);
    // The first tick is a second away, so the label is known by then.
    tTimer = getComponent<Text>();
}

Routine totalTimer::StartCounter()
{
    co_await waitForSeconds(1);
    const auto timeUp = [this] { require(findObjectOfType<GameflowController>(), "GameflowController").TimerOut(); };
    // With 90 minutes and curTime set to 600, the next tick shows "79:59". At zero the label ends
    // on "--:--" and no further run is queued.
    if (countSecond(engine(), QuestTimeAvailible, curTime, leftSec, tTimer, timeUp, "--:--"))
        startRoutine("StartCounter");
}

void totalTimer::onApplicationFocus(bool focus)
{
    std::string line = countFocusChange(focus, engine().realtimeSinceStartup(), pauseTime, unpauseTime, curTime);
    require(findObjectOfType<GameflowController>(), "GameflowController").AddMessage(line);
    // The focus mode is set when focus is lost, not when it returns.
    if (!focus)
        CameraDevice::of(engine()).setFocusMode(FocusMode::ContinuousAuto);
}

void totalTimer::describe(TypeInfo<totalTimer>& t)
{
    t.doc("The whole quest's countdown, placed in the scene on the object with its label.");
    t.field("QuestTimeAvailible", &totalTimer::QuestTimeAvailible)
        .doc("Total quest time in minutes. Set by the flow controller's start hook from "
             "`GameflowController.TotalQuestTime`.")
        .field("tTimer", &totalTimer::tTimer)
        .doc("The label on the component's own scene object; looked up in the start hook.")
        .field("curTime", &totalTimer::curTime).state()
        .doc("Seconds counted so far: one per tick plus the time spent out of focus. Reset to 0 when the "
             "quest begins; saved and restored under the preferences key \"Curtotaltimer\".")
        .routine("StartCounter", &totalTimer::StartCounter);
}

} // namespace Zandor

void Zandor::totalTimer::showLabel(bool on)
{
    // Looks the label up instead of using tTimer, so it does not depend on start having run.
    // Hiding the label does not stop the ticks.
    if (zq::Text* label = getComponent<zq::Text>())
        label->setEnabled(on);
}
