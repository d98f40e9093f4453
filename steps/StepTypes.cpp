/*
 * Enters the answer classes and the quest's step kinds into the registry, each under a fixed text
 * name that matches its class name. Components are given together with their base class: the two
 * step kinds name Zandor::iQuest, the others name Component directly. The two record entries are
 * plain data structs nested in a component class.
 */
#include "steps/StepTypes.h"

#include "platform/scene/Registry.h"
#include "steps/AnswerController.h"
#include "steps/AnswerFeedback.h"
#include "steps/AnswerPaging.h"
#include "steps/AnswerItem.h"
#include "steps/ExtendQuest.h"
#include "steps/InputDataQuest.h"
#include "steps/InputSend.h"
#include "steps/QuestStaticticsController.h"
#include "steps/SelectPictureQuest.h"
#include "steps/TeamController.h"
#include "steps/iQuestArtefact.h"
#include "steps/iQuestTask.h"

using namespace zq;

void registerStepTypes(Registry& r)
{
    // The element type of iQuestTask's AnswerList, entered ahead of the step that holds such a
    // list.
    r.record<Zandor::iQuestTask::AnswerItemData>("AnswerItemData");
    r.component<Zandor::iQuestTask, Zandor::iQuest>("iQuestTask");
    r.component<Zandor::iQuestArtefact, Zandor::iQuest>("iQuestArtefact");
    r.component<AnswerItem, Component>("AnswerItem");
    r.component<AnswerController, Component>("AnswerController");
    r.component<AnswerFeedback, Component>("AnswerFeedback");
    r.component<AnswerPaging, Component>("AnswerPaging");
    r.component<InputDataQuest, Component>("InputDataQuest");
    r.component<InputSend, Component>("InputSend");
    r.component<SelectPictureQuest, Component>("SelectPictureQuest");
    r.component<TeamController, Component>("TeamController");
    r.component<ExtendQuest, Component>("ExtendQuest");
    r.record<Zandor::QuestStaticticsController::StatisticEvent>("StatisticEvent");
    r.component<Zandor::QuestStaticticsController, Component>("QuestStaticticsController");
}
