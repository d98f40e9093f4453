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
    curTime = addSeconds(curTime, 1);
    leftSec = secondsLeft(QuestTimeAvailible, curTime);
    tTimer->setText(countdownText(leftSec));
    if (leftSec <= 0) {
        engine().log().info("Time end");
        require(findObjectOfType<GameflowController>(), "GameflowController").TimerOut();
        tTimer->setText("--:--");
        co_return;
    }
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
    t.field("QuestTimeAvailible", &totalTimer::QuestTimeAvailible)
        .field("tTimer", &totalTimer::tTimer)
        .field("curTime", &totalTimer::curTime)
        .routine("StartCounter", &totalTimer::StartCounter);
}

} // namespace Zandor

void Zandor::totalTimer::showLabel(bool on)
{
    if (zq::Text* label = getComponent<zq::Text>())
        label->setEnabled(on);
}
