/*
 * Runs the flow controller in a full test scene through app start, clearing of a save, info
 * messages and the time-outs. The tests call begin(), set off one event and then step frames,
 * because a time-out only shows its panel at first and goes on in a routine once that panel is
 * closed. What came of it is read from shared state: currentQuest and previewsQuest, the panels'
 * activeSelf, the info text and the preferences.
 */
#include "quest/GameflowController.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"
#include "steps/AnswerController.h"
#include "steps/iQuestTask.h"
#include "tests/helpers/QuestFixture.h"
#include "timers/totalTimer.h"

#include <gtest/gtest.h>

#include <set>

using namespace zq;
using namespace zq::test;
using Zandor::iQuest;

namespace {

class FlowController : public QuestFixture
{
protected:
    // The player closes the start panel (what its button does, less the animation).
    void closeStartPanel()
    {
        // Hiding the panel does nothing by itself: a waiting time-out routine sees it on the frame
        // stepped here and goes on from there.
        startPanel->setActive(false);
        step();
    }

    static bool endsWith(const std::string& s, const std::string& tail)
    {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    // The current step becomes the question, with cards cards below its instance; the start panel
    // that the question showed is closed again.
    void askQuestion(GameObject& question, int cards)
    {
        loadIT->CreateTrack(&questOf(question));
        step();
        closeStartPanel();
        // The instance is looked up only now, after the frames have run, because the one of the
        // step before lives on to the end of the frame in which CreateTrack replaced it.
        GameObject& inst = *currentInstance();
        for (int i = 0; i < cards; ++i)
            answers->activeAnswersObjs.add(&scene().createObject("Answer" + std::to_string(i), &inst));
    }
};

} // namespace

TEST_F(FlowController, StartsTheAppAndTheIntroductionWhenNothingIsSaved)
{
    auto& clock = scene().createObject("QuestClock");
    clock.addComponent<Text>();
    auto& timer = clock.addComponent<Zandor::totalTimer>();
    // Must be set before begin(), which hands the value on to the timer: the 45 comes back as
    // QuestTimeAvailible.
    gameflow->TotalQuestTime = 45;
    begin();
    EXPECT_EQ(timer.QuestTimeAvailible, 45);
    Application& app = Application::of(engine());
    EXPECT_TRUE(app.runInBackground());
    EXPECT_EQ(app.targetFrameRate(), 30);
    EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);
    EXPECT_TRUE(screenShown("Start Quest Screen"));
    EXPECT_FALSE(resumeOffer->activeSelf());
}

// The resume offer's button and the debug key both clear every preference, not only the progress.
class ClearingSavedProgress : public FlowController, public ::testing::WithParamInterface<bool>
{
};

// A saved step name makes begin() show the resume offer in place of the start screen. Clearing the
// save turns this round: the offer closes and the introduction opens in the same run.
TEST_P(ClearingSavedProgress, OffersOnlyTheResumeThenStartsAfresh)
{
    const bool byKey = GetParam();
    prefs->setString("Savedquest", "Bridge");
    prefs->setInt("Curtotaltimer", 300);
    // Volume has nothing to do with progress; it is stored to show that clearing does not stop at
    // the progress keys.
    prefs->setString("Volume", "off");
    begin();
    EXPECT_TRUE(resumeOffer->activeSelf());
    EXPECT_FALSE(screenShown("Start Quest Screen"));

    if (byKey) {
        engine().pressKey(Key::F5);
    } else {
        GameObject* button = resumeOffer->findChild("ClearStartButton");
        ASSERT_TRUE(button);
        button->getComponent<Button>()->onClick.invoke();
    }
    step();
    EXPECT_FALSE(resumeOffer->activeSelf());
    for (const char* key : {"Savedquest", "Curtotaltimer", "Volume"})
        EXPECT_FALSE(prefs->hasKey(key)) << key;
    EXPECT_TRUE(screenShown("Start Quest Screen"));
}

// Bool() gives false and then true, so the first run presses the button and the second the F5 key.
INSTANTIATE_TEST_SUITE_P(ByButtonAndByF5, ClearingSavedProgress, ::testing::Bool());

TEST_F(FlowController, FinishSequenceOpensTheClosingScreens)
{
    begin();
    gameflow->FinishSequence();
    EXPECT_TRUE(screenShown("End Quest"));
}

TEST_F(FlowController, EveryMessageGetsExactlyOneLineBreakBeforeIt)
{
    begin();
    // Drops whatever the start has written, so that the whole text can be compared below.
    info->setText("");
    gameflow->AddMessage("Start artefact Church");
    EXPECT_EQ(infoText(), "\nStart artefact Church");
    // The message in between adds just its line break, which is why two breaks in a row stand
    // before "Call next way".
    gameflow->AddMessage("");
    gameflow->AddMessage("Call next way");
    EXPECT_EQ(infoText(), "\nStart artefact Church\n\nCall next way");
}

TEST_F(FlowController, AQuestionTimeOutJudgesARandomCardOtherThanTheLeadCard)
{
    begin();
    GameObject& right = makeStep("Right", "right");
    GameObject& wrong = makeStep("Wrong", "wrong");
    GameObject& question = makeStep("Question", "question", "iQuestTask");
    auto& task = dynamic_cast<Zandor::iQuestTask&>(questOf(question));
    // With four cards the draw is 1, 2 or 3. Only 2 leads to the right step; 1 and 3 lead to the
    // wrong one.
    task.rightAnswerIndex = 2;
    task.rightWayQuest = &questOf(right);
    task.wrongWayQuest = &questOf(wrong);

    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        askQuestion(question, 4);
        // Starts each pass from the same count, so that the wrong answers drawn in earlier passes
        // cannot add up.
        answers->wrongAnswerCounter = 0;
        // A fixed seed makes the draw of this pass repeatable; the twelve seeds together have to
        // reach all three cards.
        engine().random().setSeed(seed);
        info->setText("");
        gameflow->QuestTimerOut();

        // All of this happens inside QuestTimerOut itself, with no frame between: the panel is up,
        // the camera is stopped and the card is already drawn. Only the judging is left for later.
        EXPECT_TRUE(startPanel->activeSelf());
        EXPECT_FALSE(cameraRunning());
        EXPECT_EQ(startPanelText->text(), gameflow->questTimeOutMessage);
        int i = answers->activeAnswerInx;
        ASSERT_GE(i, 1);
        ASSERT_LE(i, 3);
        drawn.insert(i);
        EXPECT_EQ(answers->activeAnswer.get(), answers->activeAnswersObjs[i].get());
        EXPECT_EQ(infoText(),
                  "\nrandom select answer " + std::to_string(i) + "\nstart wait close start panel");

        step(10);
        EXPECT_EQ(gameflow->currentQuest.get(), &task) << "nothing is judged while the panel is up";
        closeStartPanel();
        EXPECT_TRUE(cameraRunning());
        EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);
        EXPECT_EQ(gameflow->currentQuest.get(), &questOf(i == 2 ? right : wrong));
    }
    // Both ends of the range turn up, so the draw leaves out neither the first card after the lead
    // card nor the last one.
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(FlowController, AQuestionTimeOutWithoutTwoCardsJudgesNothing)
{
    begin();
    GameObject& question = makeStep("Question", "question", "iQuestTask");
    // The draw gives 1 here too. That is past the end of an empty list and of a list whose single
    // card has index 0.
    for (int cards : {0, 1}) {
        SCOPED_TRACE(std::to_string(cards) + " cards");
        askQuestion(question, cards);
        // A stand-alone object serves as the active answer, so that any change made by the failed
        // selection would show.
        GameObject& before = scene().createObject("Shown");
        answers->activeAnswer = &before;
        answers->activeAnswerInx = 0;
        info->setText("");
        // Empties the log so that the single failure counted below can only come from this
        // time-out.
        world.clearLog();
        gameflow->QuestTimerOut();

        EXPECT_TRUE(startPanel->activeSelf());
        EXPECT_EQ(startPanelText->text(), gameflow->questTimeOutMessage);
        EXPECT_EQ(answers->activeAnswerInx, 1) << "the drawn value is kept";
        EXPECT_EQ(answers->activeAnswer.get(), &before);
        EXPECT_EQ(infoText(), "");
        EXPECT_EQ(failures().size(), 1u);

        closeStartPanel();
        step(5);
        EXPECT_FALSE(cameraRunning())
            << "the routine has ended: only the panel's own button restarts the camera";
        EXPECT_EQ(gameflow->currentQuest.get(), &questOf(question));
        EXPECT_EQ(infoText(), "");
    }
}

TEST_F(FlowController, ADistanceTimeOutGoesBackToThePreviousStepOnceThePanelCloses)
{
    begin();
    GameObject& a = makeStep("Church", "church");
    GameObject& b = makeStep("Bridge", "bridge");
    // Two steps are made so that previewsQuest holds the church when the time runs out at the
    // bridge.
    loadIT->CreateTrack(&questOf(a));
    step();
    loadIT->CreateTrack(&questOf(b));
    step();

    gameflow->QuestTimerOut();
    EXPECT_TRUE(startPanel->activeSelf());
    EXPECT_FALSE(cameraRunning());
    EXPECT_EQ(startPanelText->text(), gameflow->distanceTimeOutMessage);
    step(10);
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(b));

    closeStartPanel();
    EXPECT_TRUE(cameraRunning());
    EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(a));
    // Going back is an ordinary step creation, so the two quests change places: the church is
    // current and the bridge becomes the previous one. The save follows to the church as well.
    EXPECT_EQ(gameflow->previewsQuest.get(), &questOf(b));
    ASSERT_EQ(targets().size(), 1u);
    EXPECT_EQ(targets()[0]->targetName(), "church");
    EXPECT_EQ(prefs->getString("Savedquest"), "Church");
}

TEST_F(FlowController, ADistanceTimeOutWithoutAPreviousStepMakesTheSameStepAfresh)
{
    begin();
    GameObject& a = makeStep("Church", "church");
    loadIT->CreateTrack(&questOf(a));
    step();
    ASSERT_FALSE(gameflow->previewsQuest);
    // A Ref turns false once its object is destroyed, which tells the old instance from the new
    // one although both carry the same name.
    Ref<GameObject> old = currentInstance();

    gameflow->QuestTimerOut();
    closeStartPanel();
    step();
    EXPECT_FALSE(old);
    ASSERT_TRUE(currentInstance());
    EXPECT_EQ(currentInstance()->name(), "Church(Clone)");
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(a));
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_TRUE(failures().empty());
}

TEST_F(FlowController, TheQuestTimeOutQuitsOnlyAfterTheIntroPanelCloses)
{
    begin();
    gameflow->TimerOut();
    EXPECT_TRUE(introPanel->activeSelf());
    EXPECT_FALSE(cameraRunning());
    EXPECT_EQ(present->text(), gameflow->timeOutMessage);
    // Thirty frames with the panel open must not quit the app; one frame after it closes does.
    step(30);
    EXPECT_FALSE(engine().quitRequested());
    introPanel->setActive(false);
    step();
    EXPECT_TRUE(engine().quitRequested());
}
