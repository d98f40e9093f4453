// The puzzle step: the board is made at the scene root, hung below the step after a frame with
// the fixed pose, and the right answer is reported on the frame after the board is complete.

#include "puzzle/PuzzleQuest.h"
#include "platform/scene/Collider.h"
#include "platform/media/MeshRenderer.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"
#include "quest/GameflowController.h"
#include "steps/AnswerController.h"
#include "tests/steps/StepFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

class PuzzleStep : public StepFixture
{
protected:
    // A question without cards holding a puzzle of columns x rows below "Puzzle"; the board
    // template has a pose of its own.
    GameObject& puzzleQuestion(GameObject& right, int columns, int rows)
    {
        tile = std::make_unique<GameObject>("Tile");
        tile->addComponent<ST_PuzzleTile>();
        tile->addComponent<MeshRenderer>();
        tile->addComponent<Collider>();
        board = std::make_unique<GameObject>("Board");
        board->transform().setLocalPosition({1, 2, 3});
        board->transform().setLocalEulerAngles({0, 45, 0});
        auto& d = board->addComponent<ST_PuzzleDisplay>();
        d.Width = columns;
        d.Height = rows;
        d.Tile = tile.get();
        GameObject& q = question("Q", "Q", 0, 0);
        taskOf(q).rightWayQuest = &questOf(right);
        taskOf(q).wrongWayQuest = &questOf(q);
        q.adoptChild(std::make_unique<GameObject>("Puzzle")).addComponent<PuzzleQuest>().puzzlePref =
            board.get();
        return q;
    }
    static PuzzleQuest& puzzleOf(GameObject& inst)
    {
        return *inst.findChild("Puzzle")->getComponent<PuzzleQuest>();
    }

    std::unique_ptr<GameObject> tile, board;
};

} // namespace

TEST_F(PuzzleStep, TheBoardStandsAtItsOwnPoseForAFrameThenHangsBelowTheStep)
{
    GameObject& right = makeStep("right", "right");
    GameObject& q = puzzleQuestion(right, 3, 3);
    answerPanel->setActive(true);
    GameObject& inst = play(q);
    EXPECT_FALSE(answerPanel->activeSelf());
    EXPECT_EQ(answers->activeAnswer.get(), &inst);

    PuzzleQuest& part = puzzleOf(inst);
    ASSERT_TRUE(part.puzzle);
    GameObject& made = *part.puzzle;
    EXPECT_EQ(made.parent(), nullptr);
    EXPECT_EQ(made.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_LT(Quat::angle(made.transform().localRotation(), Quat::euler(0, 45, 0)), 0.01f);
    EXPECT_TRUE(made.getComponent<ST_PuzzleDisplay>()->Ready);

    step();
    EXPECT_EQ(made.parent(), inst.findChild("Puzzle"));
    EXPECT_EQ(made.transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(made.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_LT(Quat::angle(made.transform().localRotation(), Quat::euler(-62, 90, -90)), 0.01f);

    // Finding the sign shows the step's own answer panel, never the card part the step hid.
    findAndGreet("Q");
    EXPECT_TRUE(answerQuestPanel->activeSelf());
    EXPECT_FALSE(answerPanel->activeSelf());
    EXPECT_EQ(currentSign(), "Q");
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(PuzzleStep, TheRightAnswerComesOnTheFrameAfterTheBoardIsCompleteAndNotDuringTheShuffle)
{
    // A board of two cells: every second shuffle move puts it back, and twenty passes end solved.
    GameObject& right = makeStep("right", "right");
    GameObject& q = puzzleQuestion(right, 2, 1);
    GameObject& inst = play(q);
    answers->wrongAnswerCounter = 2;
    Ref<ST_PuzzleDisplay> display = puzzleOf(inst).puzzle->getComponent<ST_PuzzleDisplay>();
    ASSERT_TRUE(stepUntil([&] { return display->Complete; }, 400));
    EXPECT_FALSE(display->shuffling());
    EXPECT_EQ(currentSign(), "Q") << "solved now and then while it shuffled, yet only complete after";
    step();
    EXPECT_EQ(currentSign(), "right");
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(gameflow->previewsQuest.get(), &questOf(q)) << "the right answer was reported once";
    EXPECT_EQ(prefs->getString("Savedquest"), "right");
    EXPECT_EQ(answers->wrongAnswerCounter, 0);
    EXPECT_FALSE(display) << "the board went with the step";
    EXPECT_TRUE(failures().empty()) << failures().front();
}
