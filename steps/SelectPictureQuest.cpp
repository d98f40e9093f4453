/*
 * Judges a tapped picture by comparing objects and passes the verdict to the answer controller.
 * start first makes the step above the current answer, so that the controller branches by that
 * step's ways.
 */
#include "steps/SelectPictureQuest.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "steps/AnswerController.h"
#include "steps/AnswerParts.h"

using namespace zq;

void SelectPictureQuest::start()
{
    takeAnswersFor(require(findObjectOfType<AnswerController>(), "the AnswerController"), *this);
}

void SelectPictureQuest::CheckInputData(Ref<GameObject> input)
{
    AnswerController& answers = require(findObjectOfType<AnswerController>(), "the AnswerController");
    // The tapped object must be the one rightAnswer refers to; another object with the same
    // picture counts as wrong and adds to the controller's count.
    if (input == rightAnswer)
        answers.RightAnswer();
    else
        answers.WrongAnswer();
}

void SelectPictureQuest::describe(TypeInfo<SelectPictureQuest>& t)
{
    t.doc("A question answered by tapping one of several pictures: placed below a question step; each "
          "picture's button passes its own scene object to CheckInputData.");
    t.field("rightAnswer", &SelectPictureQuest::rightAnswer)
        .doc("The picture whose tap is the right answer.")
        .method("CheckInputData", &SelectPictureQuest::CheckInputData);
}
