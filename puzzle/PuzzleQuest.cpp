#include "puzzle/PuzzleQuest.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "steps/AnswerController.h"
#include "steps/AnswerParts.h"

using namespace zq;

void PuzzleQuest::start()
{
    // Solving it is the right answer of the question step above.
    takeAnswersFor(require(findObjectOfType<AnswerController>(), "the AnswerController"), *this);
    startRoutine(puzzleInit(), "puzzleInit");
}

Routine PuzzleQuest::puzzleInit()
{
    // At the scene root with the template's own pose; the board builds itself and starts
    // shuffling as it is made.
    puzzle = &require(scene(), "the scene of " + gameObject().path()).instantiate(puzzlePref.deref());
    requireComponent<ST_PuzzleDisplay>(*puzzle, "the ST_PuzzleDisplay");
    // Captures only this: a lambda holding references in a co_await expression is not safe with
    // every compiler.
    co_await waitUntil([this] { return boardReady(); });
    puzzle->setParent(&gameObject(), true);
    Transform& t = puzzle->transform();
    t.setLocalScale({1, 1, 1});
    t.setLocalPosition({0, 0, 0});
    t.setLocalEulerAngles({-62, 90, -90});
}

bool PuzzleQuest::boardReady() const
{
    GameObject* board = puzzle.get();
    ST_PuzzleDisplay* display = board ? board->getComponent<ST_PuzzleDisplay>() : nullptr;
    return display && display->Ready;
}

void PuzzleQuest::update()
{
    CheckPuzzleComplete();
}

void PuzzleQuest::CheckPuzzleComplete()
{
    if (requireComponent<ST_PuzzleDisplay>(*puzzle, "the ST_PuzzleDisplay").Complete)
        require(findObjectOfType<AnswerController>(), "the AnswerController").RightAnswer();
}

void PuzzleQuest::describe(TypeInfo<PuzzleQuest>& t)
{
    t.doc("A question answered by solving a sliding puzzle: placed below a question step, it makes the "
          "board, hangs it below itself and reports the right answer once the board is complete.");
    t.field("puzzlePref", &PuzzleQuest::puzzlePref)
        .doc("Template of the puzzle board; it carries an `ST_PuzzleDisplay`. Set in the scene.")
        .field("puzzle", &PuzzleQuest::puzzle)
        .doc("The board created from `puzzlePref`; empty until the step starts.")
        .method("CheckPuzzleComplete", &PuzzleQuest::CheckPuzzleComplete);
}
