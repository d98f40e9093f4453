/*
 * Pages through the answer cards of a question, judges the chosen one and sends the quest along
 * the right or the wrong way. All of this turns on activeAnswer: paging or an answer part sets it,
 * and the question is then found by searching upwards from it. CheckAnswer compares card indexes,
 * while answer parts with their own test call RightAnswer or WrongAnswer directly. Both end in
 * goTo, which has the LoadIT on the same object make the next step, and then pass the reaction
 * text to the feedback display.
 */
#include "steps/AnswerController.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"
#include "steps/AnswerFeedback.h"
#include "steps/iQuestArtefact.h"
#include "steps/iQuestTask.h"

using namespace zq;
using Zandor::iQuest;
using Zandor::iQuestArtefact;
using Zandor::iQuestTask;

namespace {

// The step component on the root of a step template.
Ref<iQuest> stepOn(const Ref<iQuest>& way)
{
    // A way may point at an iQuest anywhere in a template; going up to the root first makes sure
    // that the whole step is created, not a part of it.
    GameObject& root = way->gameObject().root();
    return require(root.getComponent<iQuest>(), "the step on " + root.path());
}

} // namespace

int AnswerController::shownCard() const
{
    // Read from the cards themselves, not from activeAnswerInx, so paging goes on from what is
    // really shown.
    for (int i = 0; i < activeAnswersObjs.count(); ++i)
        if (activeAnswersObjs[i]->activeSelf())
            return i;
    return -1;
}

// Expects the other cards to be hidden already. Index, activeAnswer and the select button change
// together here, so that the card on view is the one that gets judged.
void AnswerController::showCard(int index)
{
    GameObject& card = activeAnswersObjs[index].deref();
    card.setActive(true);
    activeAnswerInx = index;
    activeAnswer = &card;
    CheckSelectButtonEnable();
}

void AnswerController::PlusAnswer()
{
    // The shown card must be found before the loop hides them all; afterwards shownCard would give
    // -1. With 4 cards, 1 leads to 2, and 3 leads back to 0.
    int k = shownCard();
    int n = activeAnswersObjs.count();
    for (auto& card : activeAnswersObjs)
        card->setActive(false);
    // From the last card, and with none shown, to the lead card.
    showCard(k < n - 1 ? k + 1 : 0);
}

void AnswerController::MinusAnswer()
{
    int k = shownCard();
    // Using the count as the position makes the step back land on the last card: with 4 cards, 0
    // becomes 4 and card 3 is shown.
    if (k == 0)
        k = activeAnswersObjs.count(); // from the lead card round to the last one
    for (auto& card : activeAnswersObjs)
        card->setActive(false);
    showCard(k - 1);
}

void AnswerController::CheckSelectButtonEnable()
{
    // Depends on activeAnswerInx, so it has to run after the index is set.
    SelectButton->setActive(activeAnswerInx != 0);
}

// Only records the choice for judging; which card is visible and the state of the select button
// stay as they are.
void AnswerController::takeAnswerCard(int i)
{
    activeAnswerInx = i;
    activeAnswer = activeAnswersObjs[i];
}

void AnswerController::SelectAnswer()
{
    CheckAnswer();
}

void AnswerController::CheckAnswer()
{
    AnswerPanel->setActive(false);
    // The search starts at the card and goes up to its question step, so activeAnswer must still
    // lie below the step being judged.
    iQuestTask& question =
        require(activeAnswer->getComponentInParent<iQuestTask>(), "the question of the answer");
    if (activeAnswerInx == question.rightAnswerIndex)
        RightAnswer();
    else
        WrongAnswer();
    // Hidden after the verdict, so the button stays away until paging reaches a card other than
    // the lead card.
    SelectButton->setActive(false);
}

void AnswerController::goTo(Ref<iQuest> stepTemplate)
{
    require(getComponent<LoadIT>(), "the LoadIT on " + gameObject().path()).CreateTrack(stepTemplate);
}

// Finds the question again instead of taking it from CheckAnswer, because answer parts call this
// directly with activeAnswer set to their step.
void AnswerController::RightAnswer()
{
    iQuestTask& question =
        require(activeAnswer->getComponentInParent<iQuestTask>(), "the question of the answer");
    // Read before the step (and its reaction text) goes.
    const std::string reaction = question.RightReaction;
    goTo(stepOn(question.rightWayQuest));
    wrongAnswerCounter = 0;
    if (AnswerFeedback* feedback = findObjectOfType<AnswerFeedback>())
        feedback->Show(reaction, true);
}

void AnswerController::WrongAnswer()
{
    ++wrongAnswerCounter;
    // The first and second wrong answers take the wrong way. The third makes the count 3 and goes
    // through RightAnswer, which shows the right reaction and sets the count to 0, so the next
    // wrong answer is a first one again.
    if (wrongAnswerCounter > 2) {
        RightAnswer();
        return;
    }
    // Filled in by the question and then replaced if there is an artefact step above the answer;
    // the reaction still comes from the question, and stays empty without one, in which case no
    // feedback appears.
    Ref<iQuest> next;
    std::string reaction;
    if (auto* question = activeAnswer->getComponentInParent<iQuestTask>()) {
        next = stepOn(question->wrongWayQuest);
        reaction = question->WrongReaction;
    }
    // An answer step below an artefact step leads on by the artefact's way.
    if (auto* artefact = activeAnswer->getComponentInParent<iQuestArtefact>())
        next = stepOn(artefact->WayQuest);
    goTo(next);
    if (AnswerFeedback* feedback = findObjectOfType<AnswerFeedback>())
        feedback->Show(reaction, false);
}

void AnswerController::describe(TypeInfo<AnswerController>& t)
{
    t.doc("Judges the answer and branches the quest; for question steps it also pages the answer cards, one "
          "shown at a time.");
    t.field("AnswerPanel", &AnswerController::AnswerPanel)
        .doc("Answer panel part that is hidden when an answer is judged and when a typed-answer, "
             "picture-choice or puzzle step starts.")
        .field("SelectButton", &AnswerController::SelectButton)
        .doc("The select button.")
        .field("activeAnswersObjs", &AnswerController::activeAnswersObjs).state()
        .doc(
            "The current question's answer cards (the `Answers` list of the current question step, shared,).")
        .field("activeAnswer", &AnswerController::activeAnswer).state()
        .doc("What will be judged: the shown card, or, for the other answer kinds, the step's own scene "
             "object.")
        .field("activeAnswerInx", &AnswerController::activeAnswerInx)
        .doc("Index of the shown card in `activeAnswersObjs`.").state()
        .field("wrongAnswerCounter", &AnswerController::wrongAnswerCounter)
        .doc("Wrong answers given since the last right answer, across steps. Starts at 0.").state()
        .method("PlusAnswer", &AnswerController::PlusAnswer)
        .method("MinusAnswer", &AnswerController::MinusAnswer)
        .method("SelectAnswer", &AnswerController::SelectAnswer)
        .method("CheckAnswer", &AnswerController::CheckAnswer)
        .method("RightAnswer", &AnswerController::RightAnswer)
        .method("WrongAnswer", &AnswerController::WrongAnswer);
}
