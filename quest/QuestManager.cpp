/*
 * Starts the quest from a list of step templates as soon as the component starts. The step goes
 * through LoadIT::CreateTrack, which also records it as current and saves it.
 */
#include "quest/QuestManager.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"

using namespace zq;

namespace Zandor {

void QuestManager::start()
{
    LoadIT& loader = require(getComponent<LoadIT>(), "the LoadIT on " + gameObject().path());
    // Reads element 0 alone, so the list must not be empty and that template needs an iQuest on
    // its root object.
    loader.CreateTrack(&require(questsPrefs[0]->getComponent<iQuest>(), "the iQuest of questsPrefs[0]"));
}

void QuestManager::describe(TypeInfo<QuestManager>& t)
{
    t.doc("Starts the first step at scene start, without the introduction, through the LoadIT on the same "
          "scene object.");
    t.field("currentActiveQuest", &QuestManager::currentActiveQuest)
        .doc("The step started at scene start.")
        .field("questsPrefs", &QuestManager::questsPrefs)
        .doc("The quest's step templates.")
        .field("targets", &QuestManager::targets)
        .doc("The scene objects of the steps' image targets.");
}

} // namespace Zandor
