/*
 * Follows a question step from its start through the greeting to the cards the player chooses
 * from. The start hook shows the sign and hands the still empty card list to the answer
 * controller; the first found, or F1, plays a greeting timed in real time, and only then are the
 * question asked and the cards made. Later founds bring the answer panel back without repeating
 * any of this. The last tests cover the optional countdown, which artefact steps share.
 */
#include "platform/ar/CameraDevice.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "quest/iQuest.h"
#include "steps/AnswerController.h"
#include "steps/AnswerItem.h"
#include "tests/steps/StepFixture.h"
#include "timers/LeftTimer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zq;
using namespace zq::test;
using Zandor::iQuestTask;

namespace {

using QuestionStep = StepFixture;

// Compares each component with a tolerance of 1e-4, since positions are floats that may carry
// rounding.
bool near(Vec3 a, Vec3 b)
{
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

} // namespace

TEST_F(QuestionStep, StartShowsTheSignAndHandsTheCardsListToTheController)
{
    // Switched on beforehand, so that finding it off shows the start hook did it.
    answerQuestPanel->setActive(true);
    GameObject& q = question("Q", "sign", 3, 2);
    GameObject& inst = play(q);
    iQuestTask& task = taskOf(inst);

    EXPECT_FALSE(answerQuestPanel->activeSelf()) << "the start runs the lost hook";
    EXPECT_TRUE(askButton->getComponent<Image>()->enabled());
    EXPECT_TRUE(startPanel->activeSelf());
    EXPECT_EQ(startPanelText->text(), task.findTxt);
    EXPECT_EQ(startPanelImage->sprite(), task.signImage);
    EXPECT_FALSE(cameraRunning());
    EXPECT_EQ(task.pSystem.get(), effect);
    // Asks for the very same list, not equal contents: the cards are made later, and the
    // controller sees them only because both sides share one list.
    EXPECT_TRUE(answers->activeAnswersObjs.sameListAs(task.Answers));
    EXPECT_TRUE(task.Answers.empty());
    EXPECT_FALSE(taskOf(q).Answers.sameListAs(task.Answers)) << "the template keeps a list of its own";
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(QuestionStep, FirstFoundGreetsForThreeSecondsOfRealTimeThenAsksAndMakesTheCards)
{
    GameObject& inst = play(question("Q", "sign", 3, 2));
    iQuestTask& task = taskOf(inst);
    // Game time at half speed: the greeting is timed in real time.
    engine().setTimeScale(0.5f);

    showSign("sign");
    // Read after the frame in which the sign was found. The two waits, to 2.9 and to 3.05 seconds
    // from here, close in on the three second mark from both sides.
    double foundAt = engine().realtimeSinceStartup();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(effectLabel->enabled());
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_TRUE(cards(inst).empty());

    stepUntil([&] { return engine().realtimeSinceStartup() >= foundAt + 2.9; });
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(cards(inst).empty());
    EXPECT_FALSE(task.founded);

    stepUntil([&] { return engine().realtimeSinceStartup() >= foundAt + 3.05; });
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(effectLabel->enabled());
    EXPECT_TRUE(task.founded);
    EXPECT_TRUE(task.firstScan);
    EXPECT_TRUE(startPanel->activeSelf());
    EXPECT_EQ(startPanelText->text(), "Question of Q");
    EXPECT_TRUE(answerQuestPanel->activeSelf());
    EXPECT_TRUE(cameraRunning()) << "the camera runs on while the question is on screen";
    EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);

    // Three answers, the right one 2: Answer0..2 and a hidden copy of Answer2 below the sign.
    auto cs = cards(inst);
    ASSERT_EQ(cs.size(), 3u);
    // All the cards exist at once, but only the first is shown until the player moves on.
    EXPECT_EQ(shown(inst), (std::vector<bool>{true, false, false}));
    ASSERT_EQ(task.Answers.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(task.Answers[i].get(), cs[i]);
    EXPECT_EQ(answers->activeAnswersObjs.count(), 3)
        << "the controller sees the cards made after its hand-over";
    EXPECT_EQ(cs[1]->getComponent<AnswerItem>()->mainTmpText->text(), "answer 1");

    GameObject* back = inst.findChild("Answer2_backhelp");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->activeSelf());
    EXPECT_EQ(back->getComponent<AnswerItem>()->mainTmpText->text(), "answer 2");
    EXPECT_TRUE(near(back->transform().localPosition(), {0, -0.1f, 0}));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored; a size close to 1 means equal rotations.
    EXPECT_GT(std::abs(Quat::dot(back->transform().localRotation(), Quat::euler({90, 180, 0}))), 0.99999f);
    // The copy must stay out of the list, because the controller shares that list and would count
    // the copy as a fourth answer.
    for (auto& a : task.Answers)
        EXPECT_NE(a.get(), back);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(QuestionStep, ASecondFoundAfterALossShowsTheCardsAsTheyWereAndMakesNothingNew)
{
    GameObject& inst = play(question("Q", "sign", 3, 1));
    iQuestTask& task = taskOf(inst);
    findAndGreet("sign");
    // Moves on to the second card, so that a reset to the first one after the loss would be
    // noticed.
    answers->PlusAnswer();
    // Taken after the cards are made, so it includes the hidden copy of the right answer as well
    // as the three cards.
    size_t children = inst.children().size();

    hideSign("sign");
    EXPECT_FALSE(answerQuestPanel->activeSelf()) << "lost hides the answer panel";

    // A marker text: asking the question again would overwrite it.
    startPanelText->setText("closed");
    showSign("sign");
    EXPECT_FALSE(effect->isPlaying()) << "the effect greets only the first found";
    // Waits as long as a full greeting takes, so a late repeat of the question or the cards would
    // have happened by now.
    runFor(3.1);
    EXPECT_FALSE(startPanel->activeSelf()) << "the question is asked only once";
    EXPECT_EQ(startPanelText->text(), "closed");
    EXPECT_TRUE(answerQuestPanel->activeSelf());
    EXPECT_EQ(inst.children().size(), children);
    EXPECT_EQ(task.Answers.count(), 3);
    EXPECT_EQ(shown(inst), (std::vector<bool>{false, true, false})) << "the card that was shown stays shown";
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(QuestionStep, F1BeforeTheSignIsFoundRunsTheRoutineWithoutSwitchingThePresentationOn)
{
    GameObject& q = question("Q", "sign", 2, 1);
    q.addComponent<Renderer>();
    GameObject& card = cardTemplate();
    card.addComponent<Renderer>();
    // Only the first answer uses the card with a renderer; the other one keeps the plain card. The
    // step and this card both have a renderer, so the test can tell that the one stays off while
    // the other is on.
    taskOf(q).AnswerList[0].basePref = &card;
    GameObject& inst = play(q);

    engine().pressKey(Key::F1);
    step();
    EXPECT_TRUE(effect->isPlaying());
    runFor(3.1);
    auto cs = cards(inst);
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(shown(inst), (std::vector<bool>{true, false}));
    EXPECT_FALSE(inst.getComponent<Renderer>()->enabled()) << "only a found report switches the step on";
    EXPECT_TRUE(cs[0]->getComponent<Renderer>()->enabled()) << "a card shows as its template is authored";
    EXPECT_TRUE(answerQuestPanel->activeSelf());

    // A found afterwards switches the step on, and finds the cards made already.
    size_t children = inst.children().size();
    showSign("sign");
    runFor(0.2);
    EXPECT_TRUE(inst.getComponent<Renderer>()->enabled());
    EXPECT_EQ(inst.children().size(), children);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(QuestionStep, AnEmptyAnswerListAsksTheQuestionAndMakesNoCards)
{
    // The right index 0 points at nothing in an empty list, so no hidden copy may be made either;
    // the instance must end up with no children at all.
    GameObject& inst = play(question("Q", "sign", 0, 0));
    findAndGreet("sign");
    EXPECT_EQ(startPanelText->text(), "Question of Q");
    EXPECT_TRUE(answerQuestPanel->activeSelf());
    EXPECT_EQ(inst.children().size(), 0u);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

// Both step kinds: a time limit above 0 adds the countdown at the step's start, before any found.
struct TimerCase
{
    // Names the step component that makeStep adds to the template.
    const char* kind;
    int timer;
};

class StepTimerTest : public StepFixture, public ::testing::WithParamInterface<TimerCase>
{
};

TEST_P(StepTimerTest, ATimeLimitStartsTheCountdownAtTheStepsStart)
{
    const TimerCase c = GetParam();
    GameObject& tmpl = makeStep("Step", "sign", c.kind);
    // Whichever component the template turns out to have gets the time limit, so one test body
    // serves both kinds.
    if (auto* task = tmpl.getComponent<iQuestTask>())
        task->timer = c.timer;
    else
        artefactOf(tmpl).timer = c.timer;
    GameObject& inst = play(tmpl);
    auto* timer = inst.getComponent<Zandor::LeftTimer>();
    int started = 0;
    // Each matching log line adds one, so a countdown started twice would give 2.
    for (auto& l : engine().log().lines())
        started += l.text == "Start quest timer" ? 1 : 0;

    // Zero and negative limits both mean no countdown: neither a timer component nor a log line.
    if (c.timer <= 0) {
        EXPECT_EQ(timer, nullptr);
        EXPECT_EQ(started, 0);
        return;
    }
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(timer->QuestTimeAvailible, c.timer);
    // The step must keep a reference to the very timer found on its instance, not to another one.
    auto* stored =
        tmpl.getComponent<iQuestTask>() ? taskOf(inst).leftTimer.get() : artefactOf(inst).leftTimer.get();
    EXPECT_EQ(stored, timer);
    // Just over two seconds, so the timer has had time to count 2 with a little to spare. No sign
    // is shown before this.
    runFor(2.05);
    EXPECT_GE(timer->curTime, 2) << "it counts without the sign having been found";
    EXPECT_TRUE(failures().empty()) << failures().front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StepTimerTest,
                         ::testing::Values(TimerCase{"iQuestTask", 0}, TimerCase{"iQuestTask", 5},
                                           TimerCase{"iQuestTask", -1}, TimerCase{"iQuestArtefact", 0},
                                           TimerCase{"iQuestArtefact", 3}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so a limit of -1 is
                             // spelled out: "iQuestTask_minus1", next to "iQuestTask_5" for a
                             // limit of 5.
                             return std::string(info.param.kind) + "_" +
                                    (info.param.timer < 0 ? "minus" + std::to_string(-info.param.timer)
                                                          : std::to_string(info.param.timer));
                         });
