/*
 * Keeps the answer panel in step with the current question by checking the scene on every late
 * update, so steps need not tell it when they come or go.
 */
#include "steps/AnswerPaging.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "steps/AnswerController.h"
#include "steps/iQuestTask.h"

using namespace zq;

void AnswerPaging::lateUpdate()
{
    if (!findObjectOfType<Zandor::iQuestTask>()) {
        // This switches off the component's own object, so other code has to show the panel again.
        gameObject().setActive(false);
        return;
    }
    bool cards = false;
    // One set entry is enough; a list holding only empty references counts as having no cards.
    if (AnswerController* answers = findObjectOfType<AnswerController>())
        for (int i = 0; i < answers->activeAnswersObjs.count() && !cards; ++i)
            cards = static_cast<bool>(answers->activeAnswersObjs[i]);
    if (paging && paging->activeSelf() != cards)
        paging->setActive(cards);
}

void AnswerPaging::describe(TypeInfo<AnswerPaging>& t)
{
    t.doc("On the answer panel: shows its paging and select buttons only while the current question has "
          "answer cards, and hides the panel once no question step is left.");
    t.field("paging", &AnswerPaging::paging).doc("The group of the paging and select buttons.");
}
