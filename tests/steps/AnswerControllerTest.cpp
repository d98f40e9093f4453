/*
 * Drives the answer controller in two stages: paging through the cards of a question, then judging
 * the selected card and moving on to another step. Paging works from which card is shown and
 * updates activeAnswer, activeAnswerInx and the select button together. Judging follows the step's
 * right or wrong way and keeps wrongAnswerCounter, which carries over from step to step. A
 * question must be found and greeted before its cards can be paged and selected.
 */
#include "steps/AnswerController.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "quest/GameflowController.h"
#include "tests/steps/StepFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class Paging : public StepFixture
{
protected:
    // Four cards under a plain object, the lead card shown, handed over as a question step does.
    Paging()
    {
        GameObject& holder = world.make("Cards");
        for (int i = 0; i < 4; ++i) {
            GameObject& c = world.make("Answer" + std::to_string(i), &holder, i == 0);
            list.add(&c);
        }
        // The controller shares this list rather than owning cards of its own, so the tests can
        // change a card here and page through the controller.
        answers->activeAnswersObjs.shareWith(list);
    }
    // As a button press runs it: through the dispatcher, which logs a failure and goes on.
    bool press(void (AnswerController::*op)())
    {
        AnswerController* controller = answers;
        // Gives false when the operation threw; the failure then shows up in failures().
        return engine().dispatch("onClick", controller, [controller, op] { (controller->*op)(); });
    }
    std::vector<bool> shownCards()
    {
        std::vector<bool> out;
        for (auto& c : list)
            out.push_back(c->activeSelf());
        return out;
    }
    static std::vector<bool> only(int i)
    {
        // One flag for each of the four cards, so i has to be 0 to 3.
        std::vector<bool> v(4, false);
        v[i] = true;
        return v;
    }
    SharedList<Ref<GameObject>> list;
};

} // namespace

TEST_F(Paging, ForwardAndBackWrapAroundWithOneCardShownAndNoSelectOnTheLeadCard)
{
    // Starting from card 0, the fourth press goes past the last card and wraps to 0. Going back
    // then continues from card 1 to 0, wraps to 3 and reaches 2.
    for (int want : {1, 2, 3, 0, 1}) {
        answers->PlusAnswer();
        SCOPED_TRACE("plus to " + std::to_string(want));
        EXPECT_EQ(shownCards(), only(want));
        EXPECT_EQ(answers->activeAnswerInx, want);
        EXPECT_EQ(answers->activeAnswer.get(), list[want].get());
        // The lead card can't be chosen as an answer, so the select button is hidden whenever
        // paging lands on it.
        EXPECT_EQ(selectButton->activeSelf(), want != 0);
    }
    for (int want : {0, 3, 2}) {
        answers->MinusAnswer();
        SCOPED_TRACE("minus to " + std::to_string(want));
        EXPECT_EQ(shownCards(), only(want));
        EXPECT_EQ(answers->activeAnswerInx, want);
        EXPECT_EQ(answers->activeAnswer.get(), list[want].get());
        EXPECT_EQ(selectButton->activeSelf(), want != 0);
    }
    // front() would be invalid on an empty list, but the message is evaluated only when the check
    // fails, and then there is an entry.
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(Paging, SeveralShownCardsCollapseToOneAndNoCardsChangeNothing)
{
    // Cards 0 and 2 are now shown. Forward counts from card 0, shows card 1 and hides the others,
    // including card 2.
    list[2]->setActive(true);
    answers->PlusAnswer();
    EXPECT_EQ(shownCards(), only(1)) << "the first shown card counts";

    // With no card shown, forward goes to the lead card, back changes nothing.
    list[1]->setActive(false);
    EXPECT_FALSE(press(&AnswerController::MinusAnswer));
    EXPECT_EQ(shownCards(), std::vector<bool>(4, false));
    EXPECT_EQ(answers->activeAnswerInx, 1);
    // activeAnswerInx is still 1 here, yet forward lands on card 0 and not 2: the position comes
    // from the shown cards, not from the stored index.
    EXPECT_TRUE(press(&AnswerController::PlusAnswer));
    EXPECT_EQ(shownCards(), only(0));

    SharedList<Ref<GameObject>> none;
    answers->activeAnswersObjs.shareWith(none);
    // A marker value that paging would overwrite, so its survival shows that the failed presses
    // stopped before changing any state.
    answers->activeAnswerInx = 3;
    EXPECT_FALSE(press(&AnswerController::PlusAnswer));
    EXPECT_FALSE(press(&AnswerController::MinusAnswer));
    EXPECT_EQ(answers->activeAnswerInx, 3);
    EXPECT_EQ(answers->activeAnswer.get(), list[0].get());
    // One for going back with no card shown and two for paging an empty list. Going forward with
    // no card shown isn't a failure.
    EXPECT_EQ(failures().size(), 3u);
}

namespace {

// Question steps leading to plain steps, played through the player's moves.
class Judging : public StepFixture
{
protected:
    // The object and its sign share one name, so currentSign() tells which step is running.
    GameObject& stepTo(const std::string& name) { return makeStep(name, name); }
    void link(GameObject& q, GameObject& right, GameObject& wrong)
    {
        // The ways are plain pointers to the target steps' quest components, so those objects have
        // to outlive the question.
        taskOf(q).rightWayQuest = &questOf(right);
        taskOf(q).wrongWayQuest = &questOf(wrong);
    }
    // The player finds the current question's sign and selects card `card`; the next step starts.
    void answerCurrent(int card)
    {
        // Works on the running instance, not the object it was made from; each visit to a question
        // has new cards.
        GameObject& inst = *currentInstance();
        findAndGreet(questOf(inst).recognitionImage->name());
        ar.recogniser.clear();
        // Paging starts at the lead card, so the number of forward presses equals the card's
        // index.
        for (int i = 0; i < card; ++i)
            answers->PlusAnswer();
        // Comparing first makes sure the intended card is judged. A failed ASSERT leaves only this
        // helper, and the calling test carries on.
        ASSERT_EQ(answers->activeAnswer.get(), cards(inst).at(card));
        answers->SelectAnswer();
        step();
    }
};

} // namespace

TEST_F(Judging, TheRightCardTakesTheRightWayAndAWrongOneTheWrongWay)
{
    GameObject& right = stepTo("right");
    GameObject& wrong = stepTo("wrong");
    // The last argument is the index of the right card, so selecting card 2 is right and card 1 is
    // wrong.
    GameObject& q = question("Q", "q", 3, 2);
    link(q, right, wrong);

    play(q);
    answerCurrent(2);
    EXPECT_EQ(currentSign(), "right");
    // The old step's target has been removed by now, leaving just the new step's.
    EXPECT_EQ(targets().size(), 1u) << "the question and its cards went with its target";
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(right));
    EXPECT_EQ(prefs->getString("Savedquest"), "right");
    EXPECT_FALSE(answerPanel->activeSelf());
    EXPECT_FALSE(selectButton->activeSelf());
    EXPECT_EQ(answers->wrongAnswerCounter, 0);

    play(q);
    answerCurrent(1);
    EXPECT_EQ(currentSign(), "wrong");
    EXPECT_EQ(answers->wrongAnswerCounter, 1);
    EXPECT_FALSE(selectButton->activeSelf());
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(Judging, TheThirdWrongAnswerInARowAcrossStepsTakesTheRightWayOfItsStep)
{
    GameObject& r1 = stepTo("r1");
    GameObject& r2 = stepTo("r2");
    GameObject& q1 = question("Q1", "q1", 3, 2);
    GameObject& q2 = question("Q2", "q2", 3, 2);
    // The wrong ways form a loop, q1 to q2 and back, so wrong answers can go on without reaching a
    // plain step.
    link(q1, r1, q2);
    link(q2, r2, q1);

    play(q1);
    answerCurrent(1);
    EXPECT_EQ(currentSign(), "q2");
    EXPECT_EQ(answers->wrongAnswerCounter, 1);
    answerCurrent(1);
    EXPECT_EQ(currentSign(), "q1");
    EXPECT_EQ(answers->wrongAnswerCounter, 2);
    // The counter stands at 2. This third wrong answer takes q1's right way to r1 instead of its
    // wrong way to q2, and the count starts again at 0.
    answerCurrent(1); // on a fresh instance of the first question, with cards made anew
    EXPECT_EQ(currentSign(), "r1");
    EXPECT_EQ(answers->wrongAnswerCounter, 0);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(Judging, ARightAnswerClearsTheCountSoTheNextWrongOneIsTheFirst)
{
    GameObject& end = stepTo("end");
    GameObject& q1 = question("Q1", "q1", 3, 2);
    GameObject& q2 = question("Q2", "q2", 3, 2);
    GameObject& q3 = question("Q3", "q3", 3, 2);
    GameObject& q4 = question("Q4", "q4", 3, 2);
    link(q1, end, q2);
    link(q2, q3, end);
    link(q3, end, q4);
    link(q4, end, q3);

    play(q1);
    answerCurrent(1);
    EXPECT_EQ(answers->wrongAnswerCounter, 1);
    // Card 2 is right, so this leads to q3 and clears the count. If the count stayed at 1, the two
    // wrong answers that follow would make three and lead from q4 to "end" instead of q3.
    answerCurrent(2);
    EXPECT_EQ(currentSign(), "q3");
    EXPECT_EQ(answers->wrongAnswerCounter, 0);
    answerCurrent(1);
    answerCurrent(1);
    EXPECT_EQ(currentSign(), "q3") << "two wrong answers since the right one: still the wrong way";
    EXPECT_EQ(answers->wrongAnswerCounter, 2);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(Judging, AWrongAnswerOnAnArtefactStepTakesItsWay)
{
    GameObject& next = stepTo("next");
    GameObject& a = makeStep("A", "a", "iQuestArtefact");
    // This kind of step has a single way on, which a wrong answer follows too while still being
    // counted.
    artefactOf(a).WayQuest = &questOf(next);
    GameObject& inst = play(a);

    // As an answer part below the step does at its start.
    answers->activeAnswer = &inst;
    // Called directly, without paging or SelectAnswer(), so activeAnswer has to be set by hand
    // first.
    answers->WrongAnswer();
    EXPECT_EQ(currentSign(), "next");
    EXPECT_EQ(answers->wrongAnswerCounter, 1);
    EXPECT_TRUE(failures().empty()) << failures().front();
}
