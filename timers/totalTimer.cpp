#include "timers/totalTimer.h"

#include "platform/ar/CameraDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Require.h"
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
    ++curTime;
    leftSec = QuestTimeAvailible * 60 - curTime;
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
    int t = static_cast<int>(engine().realtimeSinceStartup());
    auto flow = [this]() -> GameflowController& {
        return require(findObjectOfType<GameflowController>(), "GameflowController");
    };
    if (focus) {
        unpauseTime = t;
        curTime += t - pauseTime;
        flow().AddMessage("unfocus " + std::to_string(unpauseTime));
    } else {
        pauseTime = t;
        flow().AddMessage("focus " + std::to_string(pauseTime));
        CameraDevice::instance().setFocusMode(FocusMode::ContinuousAuto);
    }
}

void totalTimer::describe(TypeInfo<totalTimer>& t)
{
    t.field("QuestTimeAvailible", &totalTimer::QuestTimeAvailible)
        .field("tTimer", &totalTimer::tTimer)
        .field("curTime", &totalTimer::curTime)
        .routine("StartCounter", &totalTimer::StartCounter);
}

} // namespace Zandor
