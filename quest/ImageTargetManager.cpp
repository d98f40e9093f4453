/*
 * Hands the first step's template to the LoadIT on the same object. startQuest must run after that
 * loader has made its dataset, because CreateTrack dereferences it.
 */
#include "quest/ImageTargetManager.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"

using namespace zq;

void ImageTargetManager::startQuest()
{
    LoadIT& loader = require(getComponent<LoadIT>(), "the LoadIT on " + gameObject().path());
    // The template's own iQuest is passed; CreateTrack makes the instance under the new target.
    loader.CreateTrack(&require(startTarget->getComponent<Zandor::iQuest>(), "the iQuest of startTarget"));
}

void ImageTargetManager::describe(TypeInfo<ImageTargetManager>& t)
{
    t.doc("Starts the first step through the LoadIT on the same scene object, when the introduction ends.");
    t.field("startTarget", &ImageTargetManager::startTarget)
        .doc("The first step's template, made when the introduction ends.")
        .method("startQuest", &ImageTargetManager::startQuest);
}
