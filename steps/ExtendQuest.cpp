#include "steps/ExtendQuest.h"

#include "platform/scene/Registry.h"

using namespace zq;

void ExtendQuest::describe(TypeInfo<ExtendQuest>& t)
{
    t.field("extendQuestObject", &ExtendQuest::extendQuestObject).method("Init", &ExtendQuest::Init);
}
