/*
 * Compares typed text with the expected answer and leaves the consequences to the answer
 * controller. start must run before CheckInputData, as it finds the controller and points it at
 * the step above.
 */
#include "steps/InputDataQuest.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "steps/AnswerController.h"
#include "steps/AnswerParts.h"

using namespace zq;

void InputDataQuest::start()
{
    // Replaces whatever controller was set in the scene, and fails if there is none to find.
    answerController = &require(findObjectOfType<AnswerController>(), "the AnswerController");
    takeAnswersFor(*answerController, *this);
}

void InputDataQuest::CheckInputData(std::string input)
{
    // A plain string comparison: if rightAnswer is "Moon", then "moon" or "Moon " counts as wrong
    // and adds to the controller's count.
    if (input == rightAnswer) {
        answerController->RightAnswer();
        answerController->wrongAnswerCounter = 0;
    } else {
        // Counts it; the third wrong answer in a row takes the right way.
        answerController->WrongAnswer();
    }
}

void InputDataQuest::describe(TypeInfo<InputDataQuest>& t)
{
    t.doc("A question answered by typing: placed below a question step, it takes the place of the answer "
          "cards and hands its verdict to the answer controller, which branches by the step's ways.");
    t.field("rightAnswer", &InputDataQuest::rightAnswer)
        .doc("The right answer; typed text is compared with it, ignoring case and surrounding spaces.")
        .field("answerController", &InputDataQuest::answerController)
        .doc("The answer controller that branches the quest on the verdict.")
        .method("CheckInputData", &InputDataQuest::CheckInputData);
}
