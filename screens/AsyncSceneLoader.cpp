/*
 * Treats the delay as a routine in the group "WaitForSeconds" instead of keeping a timer. start
 * puts the wait into that group, and update asks the table of CoroutineExtension each frame
 * whether either group is still busy. The table is shared by the whole process, so a routine that
 * other code puts into one of these groups holds the loader back too.
 */
#include "screens/AsyncSceneLoader.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "screens/CoroutineExtension.h"

using namespace zq;

void AsyncSceneLoader::start()
{
    // The group is counted up before this call returns, so an update that follows start already
    // finds it busy.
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
    // Goes by build index: from scene 0 this asks for scene 1.
    engine().loadScene(scene()->buildIndex() + 1);
}

void AsyncSceneLoader::describe(TypeInfo<AsyncSceneLoader>& t)
{
    t.doc("A delayed hand-over to the next scene in build order: once loadingDelay seconds of game time have "
          "passed, and while no routine of the groups \"MetaDataLoad\" and \"WaitForSeconds\" runs and "
          "activated is set, every frame asks for the next scene until it replaces this one.");
    t.field("loadingDelay", &AsyncSceneLoader::loadingDelay)
        .doc("How long the loader waits in game time before it may hand over.")
        .field("activated", &AsyncSceneLoader::activated)
        .doc("The hand-over only happens while this is true. Set in the scene; nothing in the system changes "
             "it.");
}
