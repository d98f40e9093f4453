#include "steps/StepTypes.h"

#include "platform/engine/Registry.h"
#include "steps/AnswerController.h"
#include "steps/AnswerItem.h"
#include "steps/iQuestArtefact.h"
#include "steps/iQuestTask.h"

using namespace zq;

void registerStepTypes(Registry& r)
{
    r.record<Zandor::iQuestTask::AnswerItemData>("AnswerItemData");
    r.component<Zandor::iQuestTask, Zandor::iQuest>("iQuestTask");
    r.component<Zandor::iQuestArtefact, Zandor::iQuest>("iQuestArtefact");
    r.component<AnswerItem, Component>("AnswerItem");
    r.component<AnswerController, Component>("AnswerController");
}
