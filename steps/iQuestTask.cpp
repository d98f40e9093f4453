/*
 * Runs the question step: it introduces a sign, and once that sign is found asks the question and
 * builds the answer cards. start empties Answers and shares the list with the AnswerController, so
 * both work on the same cards. TrackFound and F1 each start a new ScanAndAsk, and several may run
 * side by side; founded, firstScan and whether Answers is empty decide what a run still has to do.
 * TrackLost only hides the answer panel, and the next found brings it back with the cards already
 * made.
 */
#include "steps/iQuestTask.h"

#include "platform/ar/CameraDevice.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "quest/GameflowController.h"
#include "steps/AnswerController.h"
#include "steps/AnswerItem.h"
#include "timers/LeftTimer.h"

using namespace zq;

namespace Zandor {

void iQuestTask::start()
{
    iQuest::start();
    // ScanAndAsk takes an empty list to mean that the cards are still to be made, so each instance
    // has to begin with none.
    Answers.clear();

    if (timer > 0) {
        engine().log().info("Start quest timer");
        leftTimer = &gameObject().addComponent<LeftTimer>();
        // The limit is handed over in minutes, exactly as authored.
        leftTimer->QuestTimeAvailible = timer;
    }

    GameObject& canvas = require(find("MainCanvas"), "scene object \"MainCanvas\"");
    auto effects = canvas.getComponentsInChildren<ParticleSystem>();
    // The first particle system found below the canvas is used, so adding another one ahead of it
    // changes the effect. pSystem is null if there is none, while the first found needs one.
    pSystem = effects.empty() ? nullptr : effects.front();
    requireComponent<Image>(requireChild(canvas, "AskButton"), "the image").setEnabled(true);

    GameObject& panel = startQpanel.deref();
    requireComponent<Image>(requireChild(panel, "Image"), "the image").setSprite(signImage);
    requireComponent<Text>(requireChild(panel, "Text"), "the text label").setText(findTxt);
    panel.setActive(true);
    // The camera runs again when the player closes the start panel.
    CameraDevice::of(engine()).stop();

    // The controller sees the cards through this very list, so those made at the first found too.
    // What it judges is left alone: the answer parts below this step set it in their own start.
    require(findObjectOfType<AnswerController>(), "the AnswerController")
        .activeAnswersObjs.shareWith(Answers);
}

void iQuestTask::update()
{
    // No handle is kept here, unlike in the artefact step: repeated runs are harmless to the cards
    // because the routine checks its own flags. The name must match the routine() entry in
    // describe.
    if (engine().keyDown(Key::F1))
        startRoutine("ScanAndAsk");
}

void iQuestTask::TrackFound()
{
    startRoutine("ScanAndAsk");
}

void iQuestTask::TrackLost()
{
    // Cards, flags and the countdown are left as they are, so losing the sign does not reset the
    // question.
    answersFlow().answerQuestPanel->setActive(false);
}

// Takes the controller on the AnswerController's own object instead of searching the scene for any
// GameflowController. It is looked up anew on each call, and both components are required.
GameflowController& iQuestTask::answersFlow() const
{
    AnswerController& answers = require(findObjectOfType<AnswerController>(), "the AnswerController");
    return requireComponent<GameflowController>(answers.gameObject(), "the GameflowController");
}

Routine iQuestTask::ScanAndAsk()
{
    CameraDevice& camera = CameraDevice::of(engine());

    // founded is set only after the wait, so a run started within those three seconds also enters
    // here and waits for itself. With founds at 0 and 1 seconds, the runs reach the question part
    // at about 3 and 4 seconds.
    if (!founded) {
        ParticleSystem& effect = pSystem.deref();
        effect.play();
        auto labels = effect.gameObject().getComponentsInChildren<Text>();
        Ref<Text> label = labels.empty() ? nullptr : labels.front();
        label->setEnabled(true);
        // Counted in real time, so the game's time scale does not lengthen or shorten the
        // greeting.
        co_await waitForSecondsRealtime(3);
        pSystem->stop();
        label->setEnabled(false);
        founded = true;
    }

    // No wait from here to the end: testing firstScan and Answers and acting on them happen in
    // one go, so routines started side by side ask the question and make the cards only once.
    if (!firstScan) {
        requireComponent<Text>(requireChild(*startQpanel, "Text"), "the text label").setText(Question);
        startQpanel->setActive(true);
        camera.stop();
        // Despite its name, true means the question has already been shown; later runs then leave
        // the start panel alone.
        firstScan = true;
    }

    // Done on every found, not just the first, because TrackLost hides this panel.
    answersFlow().answerQuestPanel->setActive(true);
    camera.start();
    camera.setFocusMode(FocusMode::ContinuousAuto);

    // Ends a repeated found here: the panel is back and the existing cards keep whatever state
    // they had.
    if (!Answers.empty())
        co_return;

    // Three answers give Answer0, Answer1 and Answer2, all hidden and placed below this step's
    // object.
    for (int i = 0; i < AnswerList.count(); ++i) {
        const AnswerItemData& item = AnswerList[i];
        GameObject& card = scene()->instantiate(item.basePref.deref(), &gameObject());
        card.setName("Answer" + std::to_string(i));
        card.setActive(false);
        // Added in loop order, which keeps card i at index i; rightAnswerIndex and the lead card
        // at 0 both depend on that.
        Answers.add(&card);
        requireComponent<AnswerItem>(card, "the AnswerItem").FeelAnswer(item);
    }
    // With no authored answers there is no card to index below. The list stays empty, so each
    // later found passes through the loop again and ends here.
    if (Answers.empty())
        co_return;

    // A hidden copy of the right card lying below the sign, for the scene's own content to use.
    GameObject& right = Answers[rightAnswerIndex].deref();
    // rightAnswerIndex must lie between 0 and the number of cards minus 1. The copy is taken while
    // every card is still hidden; were the lead card shown first, an index of 0 would copy a
    // visible card. The copy is not added to Answers, so card indexes are unaffected.
    GameObject& back = scene()->instantiate(right, &gameObject());
    back.transform().setLocalEulerAngles({90, 180, 0});
    back.transform().setLocalPosition({0, -0.1f, 0});
    // With rightAnswerIndex 2 the copy is called "Answer2_backhelp".
    back.setName(right.name() + "_backhelp");

    // Only the lead card is shown here; the others stay hidden.
    Answers[0]->setActive(true);
}

void iQuestTask::AnswerItemData::describe(TypeInfo<AnswerItemData>& t)
{
    t.doc("One authored answer card.");
    t.field("basePref", &AnswerItemData::basePref)
        .doc("The card template; its root carries an `AnswerItem`.")
        .field("mainText", &AnswerItemData::mainText)
        .doc("The card's main text.")
        .field("titleText", &AnswerItemData::titleText)
        .doc("The card's title.")
        .field("helpTextUp", &AnswerItemData::helpTextUp)
        .doc("Upper help text; empty means none.")
        .field("helpTextDown", &AnswerItemData::helpTextDown)
        .doc("Lower help text; empty means none.")
        .field("answerPicture", &AnswerItemData::answerPicture)
        .doc("The card's picture; none means the card has no picture.")
        .field("additionalPref", &AnswerItemData::additionalPref)
        .doc("Optional extra content placed inside the card; none means nothing.");
}

void iQuestTask::describe(TypeInfo<iQuestTask>& t)
{
    t.doc("The question step.");
    t.field("Question", &iQuestTask::Question)
        .doc("The question, shown on the start panel when the sign is found for the first time.")
        .field("Answers", &iQuestTask::Answers)
        .doc("The answer cards created for this step instance (runtime); emptied at start. Card i belongs to "
             "answer i of `AnswerList`.")
        .field("AnswerList", &iQuestTask::AnswerList)
        .doc("The authored answers, in card order. Answer 0 is the question's lead card: it is shown first "
             "and can never be selected.")
        .field("timer", &iQuestTask::timer)
        .doc("Time limit of the step in minutes; 0 or less means none.")
        .field("rightAnswerIndex", &iQuestTask::rightAnswerIndex)
        .doc("The index of the right card in `Answers`.")
        .field("rightWayQuest", &iQuestTask::rightWayQuest)
        .doc("The step template that follows a right answer.")
        .field("RightReaction", &iQuestTask::RightReaction)
        .doc("Scene-settable; no behaviour uses it.")
        .field("wrongWayQuest", &iQuestTask::wrongWayQuest)
        .doc("The step template that follows a wrong answer.")
        .field("WrongReaction", &iQuestTask::WrongReaction)
        .doc("Scene-settable; no behaviour uses it.")
        .field("pSystem", &iQuestTask::pSystem)
        .doc("The particle effect that greets the first found of the sign; looked up at start.")
        .field("leftTimer", &iQuestTask::leftTimer)
        .doc("The step countdown, when the step has a time limit.")
        .field("founded", &iQuestTask::founded)
        .doc("The sign has been found before in this step instance (the effect plays only once).").state()
        .field("firstScan", &iQuestTask::firstScan)
        .doc("The question has been shown in this step instance (it is shown only once).")
        .routine("ScanAndAsk", &iQuestTask::ScanAndAsk);
}

} // namespace Zandor
