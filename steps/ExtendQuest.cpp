/*
 * Registers the extension point; Init is bound as a virtual member, so a call through the
 * registered method runs the derived component's override.
 */
#include "steps/ExtendQuest.h"

#include "platform/scene/Registry.h"

using namespace zq;

void ExtendQuest::describe(TypeInfo<ExtendQuest>& t)
{
    t.doc("An extension point for step content: a derived component does its set-up in Init, which runs each "
          "time the component is enabled.");
    t.field("extendQuestObject", &ExtendQuest::extendQuestObject)
        .doc("The object that the derived component sets up.")
        .method("Init", &ExtendQuest::Init);
}
