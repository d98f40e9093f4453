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
    Answers.clear();

    if (timer > 0) {
        engine().log().info("Start quest timer");
        leftTimer = &gameObject().addComponent<LeftTimer>();
        leftTimer->QuestTimeAvailible = timer;
    }

    GameObject& canvas = require(find("MainCanvas"), "scene object \"MainCanvas\"");
    auto effects = canvas.getComponentsInChildren<ParticleSystem>();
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
    if (engine().keyDown(Key::F1))
        startRoutine("ScanAndAsk");
}

void iQuestTask::TrackFound()
{
    startRoutine("ScanAndAsk");
}

void iQuestTask::TrackLost()
{
    answersFlow().answerQuestPanel->setActive(false);
}

GameflowController& iQuestTask::answersFlow() const
{
    AnswerController& answers = require(findObjectOfType<AnswerController>(), "the AnswerController");
    return requireComponent<GameflowController>(answers.gameObject(), "the GameflowController");
}

Routine iQuestTask::ScanAndAsk()
{
    CameraDevice& camera = CameraDevice::of(engine());

    if (!founded) {
        ParticleSystem& effect = pSystem.deref();
        effect.play();
        auto labels = effect.gameObject().getComponentsInChildren<Text>();
        Ref<Text> label = labels.empty() ? nullptr : labels.front();
        label->setEnabled(true);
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
        firstScan = true;
    }

    answersFlow().answerQuestPanel->setActive(true);
    camera.start();
    camera.setFocusMode(FocusMode::ContinuousAuto);

    if (!Answers.empty())
        co_return;

    for (int i = 0; i < AnswerList.count(); ++i) {
        const AnswerItemData& item = AnswerList[i];
        GameObject& card = scene()->instantiate(item.basePref.deref(), &gameObject());
        card.setName("Answer" + std::to_string(i));
        card.setActive(false);
        Answers.add(&card);
        requireComponent<AnswerItem>(card, "the AnswerItem").FeelAnswer(item);
    }
    if (Answers.empty())
        co_return;

    // A hidden copy of the right card lying below the sign, for the scene's own content to use.
    GameObject& right = Answers[rightAnswerIndex].deref();
    GameObject& back = scene()->instantiate(right, &gameObject());
    back.transform().setLocalEulerAngles({90, 180, 0});
    back.transform().setLocalPosition({0, -0.1f, 0});
    back.setName(right.name() + "_backhelp");

    Answers[0]->setActive(true);
}

void iQuestTask::AnswerItemData::describe(TypeInfo<AnswerItemData>& t)
{
    t.field("basePref", &AnswerItemData::basePref)
        .field("mainText", &AnswerItemData::mainText)
        .field("titleText", &AnswerItemData::titleText)
        .field("helpTextUp", &AnswerItemData::helpTextUp)
        .field("helpTextDown", &AnswerItemData::helpTextDown)
        .field("answerPicture", &AnswerItemData::answerPicture)
        .field("additionalPref", &AnswerItemData::additionalPref);
}

void iQuestTask::describe(TypeInfo<iQuestTask>& t)
{
    t.field("Question", &iQuestTask::Question)
        .field("Answers", &iQuestTask::Answers)
        .field("AnswerList", &iQuestTask::AnswerList)
        .field("timer", &iQuestTask::timer)
        .field("rightAnswerIndex", &iQuestTask::rightAnswerIndex)
        .field("rightWayQuest", &iQuestTask::rightWayQuest)
        .field("RightReaction", &iQuestTask::RightReaction)
        .field("wrongWayQuest", &iQuestTask::wrongWayQuest)
        .field("WrongReaction", &iQuestTask::WrongReaction)
        .field("pSystem", &iQuestTask::pSystem)
        .field("leftTimer", &iQuestTask::leftTimer)
        .field("founded", &iQuestTask::founded)
        .field("firstScan", &iQuestTask::firstScan)
        .routine("ScanAndAsk", &iQuestTask::ScanAndAsk);
}

} // namespace Zandor
