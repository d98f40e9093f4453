/*
 * Runs a step's countdown as a chain of one-second routine runs, while update works out the
 * label's colour and the alarm from leftSec. StartCounter and the focus handler both advance
 * curTime through the helpers in CountdownText. leftSec is recomputed at a tick, so time spent out
 * of focus reaches the label, and can end the step, at the next one.
 */
#include "timers/LeftTimer.h"

#include "platform/media/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/services/Application.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"
#include "timers/CountdownText.h"

#include <string>

using namespace zq;

namespace Zandor {

void LeftTimer::start()
{
    tTimer = require(require(find("questTimer"), "scene object \"questTimer\"").getComponent<Text>(),
                     "text label of \"questTimer\"");
    // Read before update first paints the label with kFlashColor; taken later, the flash colour
    // would be restored as the normal one.
    defColor = tTimer->color();
    tTimer->setColor(defColor);
    startRoutine("StartCounter");
    Application::of(engine()).setRunInBackground(true);
}

Routine LeftTimer::StartCounter()
{
    co_await waitForSeconds(1);
    const auto timeUp = [this] { require(findObjectOfType<GameflowController>(), "GameflowController").QuestTimerOut(); };
    // The next run is queued only while time is left, so a chain calls QuestTimerOut once, at its
    // last tick.
    if (countSecond(engine(), QuestTimeAvailible, curTime, leftSec, tTimer, timeUp, ""))
        startRoutine("StartCounter");
}

void LeftTimer::update()
{
    // A leftSec of 120 flashes and 119 restores the colour, so a flash lasts about one tick.
    if (leftSec % 60 != 0) {
        tTimer->setColor(defColor);
        return;
    }
    // A whole number of minutes left, and also the first second, before any tick.
    tTimer->setColor(kFlashColor);
    if (!punching)
        Punching();
}

void LeftTimer::Punching()
{
    // Stays true until the tween completes; without it, update would replay the alarm and start
    // another punch on each pass at a whole minute.
    punching = true;
    auto& flow = require(findObjectOfType<GameflowController>(), "GameflowController");
    require(flow.getComponent<AudioSource>(), "audio source of the flow controller")
        .playOneShot(flow.timerAlarm);
    // The label outlives the step's timer, so the completion must not reach a destroyed one.
    Ref<LeftTimer> self(this);
    TweenEngine::of(engine()).punchScale(tTimer->transform(), {0.2f, 0.2f, 0.2f}, 1, 0, 1).onComplete([self] {
        if (self)
            self->punching = false;
    });
}

void LeftTimer::onApplicationFocus(bool focus)
{
    std::string line = countFocusChange(focus, engine().realtimeSinceStartup(), pauseTime, unpauseTime, curTime);
    require(findObjectOfType<GameflowController>(), "GameflowController").AddMessage(line);
}

void LeftTimer::describe(TypeInfo<LeftTimer>& t)
{
    t.doc("The countdown of one timed step, added by the step itself.");
    t.field("QuestTimeAvailible", &LeftTimer::QuestTimeAvailible)
        .doc("The step's time limit in minutes. Set by the step right after it adds the component, before "
             "the component's start hook runs.")
        .field("tTimer", &LeftTimer::tTimer)
        .doc("The label that shows the time left; looked up in the start hook.")
        .field("curTime", &LeftTimer::curTime)
        .doc("Seconds counted so far: one per tick plus the time spent out of focus. Starts at 0.").state()
        .field("leftSec", &LeftTimer::leftSec)
        .doc("Seconds left, recomputed at every tick. 0 until the first tick.").state()
        .method("Punching", &LeftTimer::Punching)
        .routine("StartCounter", &LeftTimer::StartCounter);
}

} // namespace Zandor
