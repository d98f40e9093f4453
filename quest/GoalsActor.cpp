#include "quest/GoalsActor.h"

#include "platform/scene/Registry.h"

using namespace zq;

void GoalsActor::describe(TypeInfo<GoalsActor>& t)
{
    t.field("goalIndex", &GoalsActor::goalIndex).field("sound", &GoalsActor::sound);
}
