// A question whose wrong way is its own template: a wrong answer asks the same question again,
// on a fresh instance made from the template, and so on until the third wrong answer in a row.

#include "quest/GameflowController.h"
#include "steps/AnswerController.h"
#include "tests/steps/StepFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class SelfLeading : public StepFixture
{
protected:
    // The player finds the current question's sign and selects card `card`; the next step starts.
    void answerCurrent(int card)
    {
        findAndGreet(questOf(*currentInstance()).recognitionImage->name());
        pick(card);
    }
    // The same once the cards are shown.
    void pick(int card)
    {
        GameObject& inst = *currentInstance();
        ar.recogniser.clear();
        for (int i = 0; i < card; ++i)
            answers->PlusAnswer();
        ASSERT_EQ(answers->activeAnswer.get(), cards(inst).at(card));
        answers->SelectAnswer();
        step();
    }
    static std::vector<Ref<GameObject>> refs(const std::vector<GameObject*>& objects)
    {
        return {objects.begin(), objects.end()};
    }
};

} // namespace

TEST_F(SelfLeading, AWrongAnswerAsksTheSameQuestionAgainOnAFreshInstance)
{
    GameObject& right = makeStep("right", "right");
    GameObject& q = question("Q", "q", 3, 2);
    taskOf(q).rightWayQuest = &questOf(right);
    taskOf(q).wrongWayQuest = &questOf(q);

    GameObject& first = play(q);
    EXPECT_EQ(taskOf(first).wrongWayQuest.get(), &questOf(q))
        << "the instance names the template, not itself";
    Ref<GameObject> firstRef = first;
    findAndGreet("q");
    ASSERT_TRUE(taskOf(first).founded && taskOf(first).firstScan);
    const auto firstCards = refs(cards(first));
    ASSERT_EQ(firstCards.size(), 3u);

    pick(1);
    EXPECT_TRUE(failures().empty()) << failures().front();
    EXPECT_EQ(answers->wrongAnswerCounter, 1);
    EXPECT_FALSE(firstRef) << "the first instance went with its target";
    for (const auto& c : firstCards)
        EXPECT_FALSE(c);
    GameObject* again = currentInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(currentSign(), "q");
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(gameflow->currentQuest.get(), &questOf(q));
    EXPECT_FALSE(taskOf(*again).founded);
    EXPECT_FALSE(taskOf(*again).firstScan);
    EXPECT_TRUE(cards(*again).empty());
    EXPECT_EQ(taskOf(*again).wrongWayQuest.get(), &questOf(q));
    // The template itself is as it was authored.
    EXPECT_FALSE(taskOf(q).founded);
    EXPECT_TRUE(taskOf(q).Answers.empty());
    EXPECT_TRUE(q.children().empty());

    // The fresh instance makes its own cards and its wrong answer leads the same way again.
    Ref<GameObject> againRef = *again;
    answerCurrent(1);
    EXPECT_TRUE(failures().empty()) << failures().front();
    EXPECT_FALSE(againRef);
    EXPECT_EQ(currentSign(), "q");
    EXPECT_EQ(answers->wrongAnswerCounter, 2);
    ASSERT_NE(currentInstance(), nullptr);
    EXPECT_FALSE(taskOf(*currentInstance()).founded);

    // The third wrong answer in a row takes the right way.
    answerCurrent(1);
    EXPECT_TRUE(failures().empty()) << failures().front();
    EXPECT_EQ(currentSign(), "right");
    EXPECT_EQ(answers->wrongAnswerCounter, 0);
}
