/*
 * Describes a list of named events to the type registry, so that it can be set as scene data;
 * there is no behaviour here.
 */
#include "steps/QuestStaticticsController.h"

#include "platform/scene/Registry.h"

using namespace zq;

namespace Zandor {

// The entry type has its own description, separate from that of the list, to give its two strings
// names and explanations.
void QuestStaticticsController::StatisticEvent::describe(TypeInfo<StatisticEvent>& t)
{
    t.doc("One named statistics event of the quest.");
    t.field("eventName", &StatisticEvent::eventName)
        .doc("The event's name.")
        .field("eventPixel", &StatisticEvent::eventPixel)
        .doc("The address that would be called for the event.");
}

void QuestStaticticsController::describe(TypeInfo<QuestStaticticsController>& t)
{
    t.doc("The names of the quest's statistics events, kept as scene data; nothing sends them.");
    t.field("flowEvents", &QuestStaticticsController::flowEvents).doc("The quest's statistics events.");
}

} // namespace Zandor
