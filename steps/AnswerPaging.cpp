#include "steps/AnswerPaging.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "steps/AnswerController.h"
#include "steps/iQuestTask.h"

using namespace zq;

void AnswerPaging::lateUpdate()
{
    if (!findObjectOfType<Zandor::iQuestTask>()) {
        gameObject().setActive(false);
        return;
    }
    bool cards = false;
    if (AnswerController* answers = findObjectOfType<AnswerController>())
        for (int i = 0; i < answers->activeAnswersObjs.count() && !cards; ++i)
            cards = static_cast<bool>(answers->activeAnswersObjs[i]);
    if (paging && paging->activeSelf() != cards)
        paging->setActive(cards);
}

void AnswerPaging::describe(TypeInfo<AnswerPaging>& t) { t.field("paging", &AnswerPaging::paging); }
