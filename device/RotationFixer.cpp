/*
 * Looks up the image target once in start, then copies its world position and rotation onto this
 * object in each lateUpdate. Scale is left alone.
 */
#include "device/RotationFixer.h"

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Transform.h"

using namespace zq;

void RotationFixer::start()
{
    // A failed require leaves the hook here, so the assignment below is not reached.
    ImageTargetBehaviour& target =
        require(getComponentInParent<ImageTargetBehaviour>(), "an image target above " + gameObject().path());
    trackable = Ref<Transform>(&target.transform());
}

void RotationFixer::lateUpdate()
{
    Transform& t = trackable.deref();
    // World values are written, so transforms between the target and this object add no offset.
    transform().setPosition(t.position());
    transform().setRotation(t.rotation());
}

void RotationFixer::describe(TypeInfo<RotationFixer>& t)
{
    t.doc("Pins its object to the world pose of the nearest image target at or above it, after everything "
          "else moved it in the frame.");
    t.field("trackable", &RotationFixer::trackable)
        .doc("The image target's transform; replaced in the start hook.");
}
