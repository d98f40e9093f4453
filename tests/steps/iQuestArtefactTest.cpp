/*
 * Follows an artefact step from its start to the step after it. Finding the sign, or pressing F1,
 * starts a routine that waits for the continue button; a real artefact then shows its message,
 * reaches its goal and waits for the panel to close before leading on, while a waypoint leads on
 * at once and a step with no next one ends the quest. The tests drive these waits one by one and
 * read the outcome from the info log, the goals strip, the recorded sounds and the current sign.
 */
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/media/AvRecorder.h"
#include "platform/ui/Image.h"
#include "quest/GameflowController.h"
#include "quest/GoalsActor.h"
#include "quest/GoalsController.h"
#include "tests/steps/StepFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;
using Zandor::iQuestArtefact;

namespace {

class ArtefactStep : public StepFixture
{
protected:
    // The goals strip with three goals.
    GoalsController& addGoals()
    {
        GameObject& strip = world.make("Goals");
        GoalsController& g = strip.addComponent<GoalsController>();
        for (int i = 0; i < 3; ++i)
            g.goalsUIs.add(
                &world.make("Goal" + std::to_string(i), &strip).addComponent<Image>().gameObject());
        return g;
    }
    // An artefact step leading to next (none: the final step), reaching goal `goal` (-1: none).
    GameObject& artefact(const std::string& name, GameObject* next, int goal = -1, bool noArtefact = false)
    {
        GameObject& a = makeStep(name, name, "iQuestArtefact");
        iQuestArtefact& step = artefactOf(a);
        // A null way makes this the final step of the quest.
        step.WayQuest = next ? &questOf(*next) : nullptr;
        step.noArtefact = noArtefact;
        step.message = "You found " + name;
        // The goal parts are added only when a goal is asked for, so a step with goal -1 carries
        // no goal actor and no audio source.
        if (goal >= 0) {
            GoalsActor& actor = a.addComponent<GoalsActor>();
            actor.goalIndex = goal;
            actor.sound = chime;
            // Without this the source could play by itself, and the tests count played sounds to
            // tell how often the goal was reached.
            a.addComponent<AudioSource>().setPlayOnAwake(false);
        }
        return a;
    }
    // The player presses the continue button, which hides itself.
    void pressContinue()
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // its own checks.
        ASSERT_TRUE(continueButton->activeInHierarchy());
        // The routine waits for the button to be hidden, so hiding it is the whole press; the
        // frame after it lets the routine go on.
        continueButton->setActive(false);
        step();
    }
    // Counts the log lines that start with the prefix. The newline in front ties the match to a
    // line's start, so "Artefact find " does not count a line such as "No artefact find W(Clone)".
    int lines(const std::string& prefix)
    {
        int n = 0;
        const std::string& t = infoText();
        for (size_t at = t.find("\n" + prefix); at != std::string::npos; at = t.find("\n" + prefix, at + 1))
            ++n;
        return n;
    }
    std::vector<std::string> sounds() { return AvRecorder::of(engine()).soundsPlayed(); }

    // The samples are all zero; the tests go by the clip's name in the list of played sounds.
    std::shared_ptr<const AudioClip> chime =
        std::make_shared<const AudioClip>("chime", 1, 8000, std::vector<std::int16_t>(800, 0));
};

} // namespace

TEST_F(ArtefactStep, StartShowsTheSignAndLogsTheKindOfStep)
{
    for (bool waypoint : {false, true}) {
        SCOPED_TRACE(waypoint ? "waypoint" : "artefact");
        GameObject& next = makeStep("Next", "next");
        GameObject& inst = play(artefact(waypoint ? "W" : "A", &next, -1, waypoint));
        iQuestArtefact& a = artefactOf(inst);
        EXPECT_EQ(lines(waypoint ? "Start noartefact W(Clone)" : "Start artefact A(Clone)"), 1) << infoText();
        EXPECT_EQ(a.button.get(), continueButton);
        EXPECT_TRUE(askButton->getComponent<Image>()->enabled());
        EXPECT_TRUE(startPanel->activeSelf());
        EXPECT_EQ(startPanelText->text(), a.findTxt);
        EXPECT_EQ(startPanelImage->sprite(), a.signImage);
        EXPECT_FALSE(cameraRunning());
        // Closes the panel between the two rounds, so the waypoint's check sees a panel that was
        // opened anew.
        closeStartPanel();
    }
    EXPECT_TRUE(failures().empty()) << failures().front();
}

// Each wait is checked on both sides: the message appears only after the button press, and the
// next step only after the message panel is closed.
TEST_F(ArtefactStep, AConfirmedArtefactShowsItsMessageReachesItsGoalOnceAndLeadsOn)
{
    GoalsController& goals = addGoals();
    GameObject& next = makeStep("Next", "next");
    GameObject& a = artefact("A", &next, 2);
    play(a);

    showSign("A");
    EXPECT_EQ(lines("Artefact find A(Clone)"), 1);
    EXPECT_TRUE(continueButton->activeSelf());
    EXPECT_FALSE(startPanel->activeSelf());

    pressContinue();
    EXPECT_TRUE(startPanel->activeSelf());
    EXPECT_EQ(startPanelText->text(), "You found A");
    EXPECT_EQ(goals.completeGoals.vec(), (std::vector<int>{2}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"chime"}));
    EXPECT_EQ(currentSign(), "A") << "the player reads the message first";

    closeStartPanel();
    // The routine sees the closed panel in this frame and makes the next step current.
    step();
    EXPECT_EQ(currentSign(), "next");
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(next));
    // The saved name is the template's, without the "(Clone)" that the instance's log lines carry.
    EXPECT_EQ(prefs->getString("Savedquest"), "Next");
    EXPECT_TRUE(cameraRunning());
    EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);
    EXPECT_EQ(lines("Call next way Next (Zandor.iQuest)"), 1) << infoText();
    // Checked a second time after the step has led on, so a goal reached twice or a second chime
    // would show here.
    EXPECT_EQ(goals.completeGoals.vec(), (std::vector<int>{2}));
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

// Repeats the found report and F1 during both waits, first for the button and then for the message
// panel. A second routine would show up as a second log line, goal, sound or next step.
TEST_F(ArtefactStep, AFoundOrF1WhileTheRoutineWaitsStartsNoSecondOne)
{
    GoalsController& goals = addGoals();
    GameObject& next = makeStep("Next", "next");
    GameObject& a = artefact("A", &next, 1);
    play(a);

    showSign("A");
    hideSign("A");
    ar.recogniser.showSign("A");
    step();
    engine().pressKey(Key::F1);
    step();
    pressContinue();
    ar.recogniser.hideSign("A");
    step();
    // Goes to the recogniser directly, because the fixture's showSign would close the panel that
    // has to stay up here.
    ar.recogniser.showSign("A"); // dropped: the message panel is up
    engine().pressKey(Key::F1);
    step();
    closeStartPanel();
    // Three frames leave room for a second routine, if there were one, to lead on as well.
    step(3);

    EXPECT_EQ(lines("Artefact find "), 1);
    EXPECT_EQ(goals.completeGoals.vec(), (std::vector<int>{1}));
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_EQ(lines("Call next way "), 1);
    EXPECT_EQ(gameflow->previewsQuest.get(), &questOf(a)) << "the next step was made once";
    EXPECT_EQ(currentSign(), "next");
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(ArtefactStep, ARoutineThatEndedLetsTheNextFoundStartAnother)
{
    // Without a goals strip the confirmed artefact's routine fails at the goal and ends.
    GameObject& next = makeStep("Next", "next");
    GameObject& inst = play(artefact("A", &next, 0));
    showSign("A");
    pressContinue();
    // This failure is expected, so the test has no closing check that the failure list is empty.
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(artefactOf(inst).runningRoutines(), 0);

    closeStartPanel();
    engine().pressKey(Key::F1);
    step();
    // The count covers the whole log: one line from the first found and one from F1 after the
    // first routine had ended.
    EXPECT_EQ(lines("Artefact find A(Clone)"), 2);
    EXPECT_TRUE(continueButton->activeSelf());
}

TEST_F(ArtefactStep, AWaypointLeadsStraightOnWithoutMessageOrGoal)
{
    GoalsController& goals = addGoals();
    GameObject& next = question("Q", "q", 2, 1);
    // The step is given goal 1 on purpose, so that the empty goals list below shows the waypoint
    // passing it by.
    play(artefact("W", &next, 1, true));

    showSign("W");
    EXPECT_EQ(lines("No artefact find W(Clone)"), 1);
    pressContinue();
    EXPECT_EQ(currentSign(), "q");
    EXPECT_EQ(lines("Call next way Q (Zandor.iQuestTask)"), 1) << infoText();
    EXPECT_TRUE(goals.completeGoals.empty());
    EXPECT_TRUE(sounds().empty());
    // Has to be checked before the next frame, as the question's own start hook then opens its
    // panel and stops the camera.
    EXPECT_TRUE(cameraRunning());
    step();
    EXPECT_EQ(startPanelText->text(), taskOf(*currentInstance()).findTxt)
        << "the next step's own start panel";
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(ArtefactStep, TheFinalArtefactStopsTheCameraAndOpensTheClosingScreens)
{
    GoalsController& goals = addGoals();
    GameObject& inst = play(artefact("F", nullptr, 1));
    // A Ref turns false once its object is destroyed, which is how the removal is seen below. The
    // name hides the fixture's step() in this test, so frames run only through the helpers.
    Ref<GameObject> step = &inst;
    // Playing the step saves its name, so the key is cleared first; if the ending saved anything,
    // it would be there again.
    prefs->deleteKey("Savedquest");

    showSign("F");
    EXPECT_EQ(lines("Artefact find F(Clone)"), 1);
    pressContinue();
    EXPECT_FALSE(cameraRunning());
    EXPECT_NE(infoScreens->findChild("panel_End Quest"), nullptr);
    EXPECT_TRUE(infoScreens->activeSelf());
    EXPECT_FALSE(step) << "the step removed itself";
    EXPECT_EQ(targets().size(), 1u) << "its image target stays, empty";
    EXPECT_FALSE(prefs->hasKey("Savedquest"));
    EXPECT_TRUE(goals.completeGoals.empty());
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_EQ(lines("Call next way "), 0);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(ArtefactStep, WithoutAContinueButtonTheStartHookEndsAtItsLookup)
{
    // The start hook looks the button up by name under the canvas, so renaming it is enough to
    // make the lookup fail.
    continueButton->setName("Continue");
    GameObject& inst = play(artefact("A", nullptr));
    EXPECT_FALSE(artefactOf(inst).button);
    EXPECT_EQ(lines("Start artefact"), 0) << "the hook went on past the lookup";
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].find("child \"ContinueButton\" of /MainCanvas is missing"), std::string::npos)
        << failures()[0];
}
