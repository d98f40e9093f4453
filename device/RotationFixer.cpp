/*
 * Copies the world pose of an image target to this object on each late update, so the object
 * follows the target without being its direct child. The start hook looks the target up once and
 * keeps its transform; scale is left alone.
 */
#include "device/RotationFixer.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Require.h"
#include "platform/engine/Transform.h"

using namespace zq;

void RotationFixer::start()
{
    ImageTargetBehaviour& target =
        require(getComponentInParent<ImageTargetBehaviour>(), "an image target above " + gameObject().path());
    trackable = Ref<Transform>(&target.transform());
}

void RotationFixer::lateUpdate()
{
    Transform& t = trackable.deref();
    transform().setPosition(t.position());
    transform().setRotation(t.rotation());
}

void RotationFixer::describe(TypeInfo<RotationFixer>& t)
{
    t.field("trackable", &RotationFixer::trackable);
}
