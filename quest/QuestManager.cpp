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
    loader.CreateTrack(&require(questsPrefs[0]->getComponent<iQuest>(), "the iQuest of questsPrefs[0]"));
}

void QuestManager::describe(TypeInfo<QuestManager>& t)
{
    t.field("currentActiveQuest", &QuestManager::currentActiveQuest)
        .field("questsPrefs", &QuestManager::questsPrefs)
        .field("targets", &QuestManager::targets);
}

} // namespace Zandor
