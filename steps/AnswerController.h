#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "quest/QuestParts.h"
#include "steps/SharedList.h"

namespace zq {
template <class T> class TypeInfo;
}
namespace Zandor {
class iQuest;
}

// Judges the answer and branches the quest; for question steps it also pages the answer cards,
// one shown at a time. One, on the flow controller's scene object, beside the LoadIT that makes
// the next step. The paging and select buttons of the answer panel are bound to it.
class AnswerController : public zq::Component, public Zandor::QuestAnswers
{
public:
    zq::Ref<zq::GameObject> AnswerPanel; // hidden when an answer is judged
    zq::Ref<zq::GameObject> SelectButton;
    // The current question's cards: its Answers list itself, handed over by the step.
    SharedList<zq::Ref<zq::GameObject>> activeAnswersObjs;
    zq::Ref<zq::GameObject> activeAnswer; // what will be judged: the shown card, or an answer step's object
    int activeAnswerInx = 0;
    int wrongAnswerCounter = 0; // wrong answers since the last right one, across steps

    void PlusAnswer();
    void MinusAnswer();
    void SelectAnswer();
    void CheckAnswer();
    void RightAnswer();
    // The third wrong answer in a row counts as right.
    void WrongAnswer();

    int answerCardCount() const override { return activeAnswersObjs.count(); }
    void takeAnswerCard(int i) override;
    void selectAnswer() override { SelectAnswer(); }

    static void describe(zq::TypeInfo<AnswerController>& t);

private:
    // The lead card (0) can never be selected.
    void CheckSelectButtonEnable();
    // The first card whose own flag is set; -1 when none is.
    int shownCard() const;
    void showCard(int index);
    void goTo(zq::Ref<Zandor::iQuest> stepTemplate);
};
