/*
 * Prepares the answer controller for a part that judges itself: with activeAnswer on the step's
 * object, the controller's upward search finds that step's question and ways.
 */
#include "steps/AnswerParts.h"

#include "platform/scene/Require.h"
#include "quest/iQuest.h"
#include "steps/AnswerController.h"

using namespace zq;

void takeAnswersFor(AnswerController& answers, const Component& part)
{
    answers.AnswerPanel->setActive(false);
    answers.activeAnswer =
        &require(part.getComponentInParent<Zandor::iQuest>(), "the step above " + part.gameObject().path())
             .gameObject();
}
