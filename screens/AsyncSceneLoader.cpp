#include "screens/AsyncSceneLoader.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "screens/CoroutineExtension.h"

using namespace zq;

void AsyncSceneLoader::start()
{
    CoroutineExtension::ParallelCoroutinesGroup(LoadNextSceneAfter(loadingDelay), *this, "WaitForSeconds");
}

Routine AsyncSceneLoader::LoadNextSceneAfter(float seconds)
{
    co_await waitForSeconds(seconds);
}

void AsyncSceneLoader::update()
{
    if (CoroutineExtension::GroupProcessing("MetaDataLoad"))
        return;
    if (CoroutineExtension::GroupProcessing("WaitForSeconds"))
        return;
    if (!activated)
        return;
    engine().loadScene(scene()->buildIndex() + 1);
}

void AsyncSceneLoader::describe(TypeInfo<AsyncSceneLoader>& t)
{
    t.field("loadingDelay", &AsyncSceneLoader::loadingDelay).field("activated", &AsyncSceneLoader::activated);
}
