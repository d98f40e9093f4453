#include "quest/GameflowController.h"

#include "platform/ar/CameraDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Require.h"
#include "platform/services/Application.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"
#include "screens/InfoPanelsController.h"
#include "steps/AnswerController.h"
#include "steps/iQuestTask.h"
#include "timers/totalTimer.h"

using namespace zq;

namespace Zandor {

namespace {

Text& labelOf(const GameObject& g, std::string_view childName)
{
    GameObject& child =
        require(g.findChild(childName), "child \"" + std::string(childName) + "\" of " + g.path());
    return require(child.getComponent<Text>(), "the text label of " + child.path());
}

std::string withoutClone(std::string name)
{
    static const std::string clone = "(Clone)";
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone, at))
        name.erase(at, clone.size());
    return name;
}

} // namespace

void GameflowController::start()
{
    Application& app = Application::of(engine());
    app.setRunInBackground(true);
    app.setTargetFrameRate(30);
    CameraDevice::instance().setFocusMode(FocusMode::ContinuousAuto);

    // A scene without the whole-quest countdown still starts.
    if (totalTimer* timer = findObjectOfType<totalTimer>())
        timer->QuestTimeAvailible = TotalQuestTime;

    if (engine().service<PreferencesStore>().hasKey("Savedquest")) {
        StartLoadPanel->setActive(true);
        return;
    }
    showScreensSequence();
}

void GameflowController::update()
{
    if (engine().keyDown(Key::F5))
        ClearStart();
}

void GameflowController::showScreensSequence()
{
    require(getComponent<InfoPanelsController>(), "the InfoPanelsController on " + gameObject().path())
        .ShowScreensSequence();
}

void GameflowController::ClearStart()
{
    StartLoadPanel->setActive(false);
    engine().service<PreferencesStore>().deleteAll();
    showScreensSequence();
}

void GameflowController::FinishSequence()
{
    require(getComponent<InfoPanelsController>(), "the InfoPanelsController on " + gameObject().path())
        .ShowOutroScreen("End Quest");
}

void GameflowController::QuestTimerOut()
{
    startRoutine("questtimeout");
}

void GameflowController::TimerOut()
{
    startRoutine("timeout");
}

void GameflowController::SaveCurrentStep(std::string savedQuestName)
{
    engine().service<PreferencesStore>().setString("Savedquest", withoutClone(std::move(savedQuestName)));
}

void GameflowController::StartFromSave()
{
    // The resume comes with the progress save; the resume offer's button is bound here already.
    engine().log().warning("StartFromSave: resuming saved progress is not available yet");
}

void GameflowController::AddMessage(std::string message)
{
    Text& label = require(require(find("info"), "scene object \"info\"").getComponent<Text>(),
                          "the text label of \"info\"");
    label.setText(label.text() + "\n" + message);
}

void GameflowController::restartCamera()
{
    CameraDevice& camera = CameraDevice::instance();
    camera.start();
    camera.setFocusMode(FocusMode::ContinuousAuto);
}

Routine GameflowController::questtimeout()
{
    startQuestPanel->setActive(true);
    CameraDevice::instance().stop();
    auto panelClosed = [this] { return !startQuestPanel->activeInHierarchy(); };

    if (currentQuest->getComponent<iQuestTask>()) {
        labelOf(*startQuestPanel, "Text").setText(questTimeOutMessage);
        AnswerController& answers =
            require(getComponent<AnswerController>(), "the AnswerController on " + gameObject().path());
        // Card 0 is the question's lead card and is never drawn. With fewer than two cards the
        // draw gives 1, and taking card 1 ends the routine here: nothing is judged.
        int i = engine().random().range(1, answers.activeAnswersObjs.count());
        answers.activeAnswerInx = i;
        answers.activeAnswer = answers.activeAnswersObjs[i];
        AddMessage("random select answer " + std::to_string(i));
        AddMessage("start wait close start panel");
        co_await waitUntil(panelClosed);
        restartCamera();
        answers.SelectAnswer();
    } else {
        labelOf(*startQuestPanel, "Text").setText(distanceTimeOutMessage);
        co_await waitUntil(panelClosed);
        restartCamera();
        // Back to the previous step; the first step after the start or a resume has none, and is
        // made afresh instead, so the player looks for the same sign with a new countdown.
        LoadIT& loader = require(findObjectOfType<LoadIT>(), "the LoadIT");
        loader.CreateTrack(previewsQuest ? previewsQuest : currentQuest);
    }
}

Routine GameflowController::timeout()
{
    introPanel->setActive(true);
    CameraDevice::instance().stop();
    labelOf(*introPanel, "present").setText(timeOutMessage);
    co_await waitUntil([this] { return !introPanel->activeInHierarchy(); });
    Application::of(engine()).quit();
}

void GameflowController::describe(TypeInfo<GameflowController>& t)
{
    t.field("TotalQuestTime", &GameflowController::TotalQuestTime)
        .field("questStart", &GameflowController::questStart)
        .field("currentQuest", &GameflowController::currentQuest)
        .field("previewsQuest", &GameflowController::previewsQuest)
        .field("introPanel", &GameflowController::introPanel)
        .field("startQuestPanel", &GameflowController::startQuestPanel)
        .field("answerQuestPanel", &GameflowController::answerQuestPanel)
        .field("timeOutMessage", &GameflowController::timeOutMessage)
        .field("questTimeOutMessage", &GameflowController::questTimeOutMessage)
        .field("distanceTimeOutMessage", &GameflowController::distanceTimeOutMessage)
        .field("timerAlarm", &GameflowController::timerAlarm)
        .field("StartLoadPanel", &GameflowController::StartLoadPanel)
        .method("ClearStart", &GameflowController::ClearStart)
        .method("FinishSequence", &GameflowController::FinishSequence)
        .method("QuestTimerOut", &GameflowController::QuestTimerOut)
        .method("TimerOut", &GameflowController::TimerOut)
        .method("DelayQuest", &GameflowController::DelayQuest)
        .method("SaveCurrentStep", &GameflowController::SaveCurrentStep)
        .method("StartFromSave", &GameflowController::StartFromSave)
        .method("AddMessage", &GameflowController::AddMessage)
        .routine("questtimeout", &GameflowController::questtimeout)
        .routine("timeout", &GameflowController::timeout);
}

} // namespace Zandor
