/*
 * Carries the artefact step from its opening panel to the next step or the end of the quest. start
 * fills the panel, stops the camera and adds a countdown if one is set. A found sign or F1 then
 * leads through startScan to ScanAndCreateNext, which shows the continue button and waits until it
 * is hidden. From there a waypoint goes straight on, an artefact with a WayQuest first shows its
 * message, and an artefact without one finishes the sequence and destroys the step.
 */
#include "steps/iQuestArtefact.h"

#include "platform/ar/CameraDevice.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"
#include "quest/GoalsActor.h"
#include "quest/GoalsController.h"
#include "quest/LoadIT.h"
#include "timers/LeftTimer.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

using namespace zq;

namespace Zandor {

// A step object named "Gate" of class Zandor::iQuestTask gives "Gate (Zandor.iQuestTask)".
std::string iQuestArtefact::textForm(const iQuest& step)
{
    // The full class name, namespace included (the engine's own short form leaves it out).
    int status = 0;
    // typeid on a reference to a polymorphic object yields the actual class, so a step passed as
    // iQuest reads as its derived class. The returned buffer comes from malloc and belongs to this
    // function, hence the free below. On failure it is null, the raw type name serves instead, and
    // free does nothing.
    char* full = abi::__cxa_demangle(typeid(step).name(), nullptr, nullptr, &status);
    std::string cls = status == 0 && full ? full : typeid(step).name();
    std::free(full);
    // Each search resumes at the dot just written, so nested scopes are all replaced: "A::B::C"
    // becomes "A.B::C" and then "A.B.C".
    for (auto at = cls.find("::"); at != std::string::npos; at = cls.find("::", at))
        cls.replace(at, 2, ".");
    return step.gameObject().name() + " (" + cls + ")";
}

void iQuestArtefact::start()
{
    iQuest::start();

    GameObject& canvas = require(find("MainCanvas"), "scene object \"MainCanvas\"");
    // Must be set before a scan runs, because the routine shows this button and keeps asking
    // whether it is still visible.
    button = &requireChild(canvas, "ContinueButton");
    requireComponent<Image>(requireChild(canvas, "AskButton"), "the image").setEnabled(true);

    GameObject& panel = startQpanel.deref();
    requireComponent<Image>(requireChild(panel, "Image"), "the image").setSprite(signImage);
    requireComponent<Text>(requireChild(panel, "Text"), "the text label").setText(findTxt);

    GameflowController& flow = require(findObjectOfType<GameflowController>(), "the GameflowController");
    flow.AddMessage((noArtefact ? "Start noartefact " : "Start artefact ") + gameObject().name());

    // Shown only once its picture and text are this step's own, so nothing from an earlier step
    // appears on the shared panel.
    panel.setActive(true);
    // The camera runs again when the player closes the start panel.
    CameraDevice::of(engine()).stop();

    // This reads timer, not the similarly named Timer. With 0 or a negative value no LeftTimer is
    // added and leftTimer is not set.
    if (timer > 0) {
        engine().log().info("Start quest timer");
        leftTimer = &gameObject().addComponent<LeftTimer>();
        leftTimer->QuestTimeAvailible = timer;
    }
}

void iQuestArtefact::update()
{
    if (engine().keyDown(Key::F1))
        startScan();
}

void iQuestArtefact::TrackFound()
{
    startScan();
}

void iQuestArtefact::startScan()
{
    // While a routine waits for the player, its handle is not done and the call has no effect. A
    // handle that has not held a routine yet has to count as done, or the first scan could not
    // start.
    if (!scan_.done())
        return;
    // The routine is started by its text name, which has to stay the same as the one given to
    // routine() in describe.
    scan_ = startRoutine("ScanAndCreateNext");
}

Routine iQuestArtefact::ScanAndCreateNext()
{
    // Held as a reference that notices when its object goes: the routine waits for the player.
    Ref<GameflowController> flow = &require(findObjectOfType<GameflowController>(), "the GameflowController");
    CameraDevice& camera = CameraDevice::of(engine());
    // Tests visibility in the whole hierarchy, so hiding an object above the button also counts as
    // confirming.
    auto confirmed = [this] { return !button->activeInHierarchy(); };

    // Tested before WayQuest, so a waypoint skips the message and the goal even when the step has
    // them set.
    if (noArtefact) {
        flow->AddMessage("No artefact find " + gameObject().name());
        button->setActive(true);
        co_await waitUntil(confirmed);
    } else if (WayQuest) {
        flow->AddMessage("Artefact find " + gameObject().name());
        button->setActive(true);
        co_await waitUntil(confirmed);

        // The start panel is used a second time: only its text changes, while the picture set in
        // start stays.
        requireComponent<Text>(requireChild(*startQpanel, "Text"), "the text label").setText(message);
        startQpanel->setActive(true);
        // The goal is optional: without a GoalsActor on this object both calls are skipped. With
        // one, a GoalsController in the scene and an AudioSource on this object are required.
        if (auto* actor = getComponent<GoalsActor>()) {
            require(findObjectOfType<GoalsController>(), "the GoalsController").GoalSuccess(actor->goalIndex);
            requireComponent<AudioSource>(gameObject(), "the audio source").playOneShot(actor->sound);
        }
        // The next step fills this same panel in its own start, so it must not be created until
        // the player has closed the message.
        co_await waitUntil([this] { return !startQpanel->activeInHierarchy(); });
    } else {
        flow->AddMessage("Artefact find " + gameObject().name());
        button->setActive(true);
        co_await waitUntil(confirmed);
        camera.stop();
        flow->FinishSequence();
        gameObject().destroy();
        // Leaves before the shared ending below, which would restart the camera and use the
        // WayQuest that is unset here.
        co_return;
    }

    camera.start();
    camera.setFocusMode(FocusMode::ContinuousAuto);
    // This replaces the step, at the end of the frame: the last message below still runs.
    require(findObjectOfType<LoadIT>(), "the LoadIT").CreateTrack(WayQuest);
    flow->AddMessage("Call next way " + textForm(*WayQuest));
}

void iQuestArtefact::describe(TypeInfo<iQuestArtefact>& t)
{
    t.doc("The artefact step: finding its sign shows the artefact (the step template's own content); the "
          "player confirms with the continue button, reads the message, may reach a goal, and is led on to "
          "WayQuest.");
    t.field("message", &iQuestArtefact::message)
        .doc("Shown on the start panel after the player confirms the artefact.")
        .field("artefactPref", &iQuestArtefact::artefactPref)
        .doc("Scene-settable; no behaviour uses it (what the player sees on found is the step template's own "
             "content,).")
        .field("Timer", &iQuestArtefact::Timer)
        .doc("Scene-settable; no behaviour uses it.")
        .field("WayQuest", &iQuestArtefact::WayQuest)
        .doc("The next step's template; none makes this the final step.")
        .field("noArtefact", &iQuestArtefact::noArtefact)
        .doc("The step is a waypoint without artefact, message or goal.")
        .field("timer", &iQuestArtefact::timer)
        .doc("Time limit of the step in minutes; 0 or less means none.")
        .field("leftTimer", &iQuestArtefact::leftTimer)
        .doc("The step countdown, when the step has a time limit.")
        .field("button", &iQuestArtefact::button)
        .doc("The continue button, looked up at start.")
        .routine("ScanAndCreateNext", &iQuestArtefact::ScanAndCreateNext);
}

} // namespace Zandor
