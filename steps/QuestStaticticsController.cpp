#include "steps/QuestStaticticsController.h"

#include "platform/scene/Registry.h"

using namespace zq;

namespace Zandor {

void QuestStaticticsController::StatisticEvent::describe(TypeInfo<StatisticEvent>& t)
{
    t.field("eventName", &StatisticEvent::eventName).field("eventPixel", &StatisticEvent::eventPixel);
}

void QuestStaticticsController::describe(TypeInfo<QuestStaticticsController>& t)
{
    t.field("flowEvents", &QuestStaticticsController::flowEvents);
}

} // namespace Zandor
