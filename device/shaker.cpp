/*
 * Starts one very long shake of the object's anchored position.
 */
#include "device/shaker.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Require.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/RectTransform.h"

using namespace zq;

void shaker::start()
{
    // A plain Transform has no anchored position, so require stops here unless the cast succeeds.
    RectTransform& rect =
        require(dynamic_cast<RectTransform*>(&transform()), "the RectTransform of " + gameObject().path());
    TweenEngine::of(engine()).shakeAnchored(rect, 70000000.0f, 10.0f, 5, 90.0f, false, false);
}
