#include "steps/InputDataQuest.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "steps/AnswerController.h"
#include "steps/AnswerParts.h"

using namespace zq;

void InputDataQuest::start()
{
    answerController = &require(findObjectOfType<AnswerController>(), "the AnswerController");
    takeAnswersFor(*answerController, *this);
}

void InputDataQuest::CheckInputData(std::string input)
{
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
    t.field("rightAnswer", &InputDataQuest::rightAnswer)
        .field("answerController", &InputDataQuest::answerController)
        .method("CheckInputData", &InputDataQuest::CheckInputData);
}
