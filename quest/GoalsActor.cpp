/*
 * Describes a goal marker's number and sound to the type registry; no behaviour is added, so
 * whoever finds the component must act on it.
 */
#include "quest/GoalsActor.h"

#include "platform/scene/Registry.h"

using namespace zq;

void GoalsActor::describe(TypeInfo<GoalsActor>& t)
{
    t.doc(
        "Marks an artefact step as reaching a goal; the artefact step reads it when its find is confirmed.");
    t.field("goalIndex", &GoalsActor::goalIndex)
        .doc("The goal (element of the goals strip) that this artefact step reaches.")
        .field("sound", &GoalsActor::sound)
        .doc("Played when the goal is reached.");
}
