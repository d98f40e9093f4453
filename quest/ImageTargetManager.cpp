#include "quest/ImageTargetManager.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"

using namespace zq;

void ImageTargetManager::startQuest()
{
    LoadIT& loader = require(getComponent<LoadIT>(), "the LoadIT on " + gameObject().path());
    loader.CreateTrack(&require(startTarget->getComponent<Zandor::iQuest>(), "the iQuest of startTarget"));
}

void ImageTargetManager::describe(TypeInfo<ImageTargetManager>& t)
{
    t.field("startTarget", &ImageTargetManager::startTarget)
        .method("startQuest", &ImageTargetManager::startQuest);
}
