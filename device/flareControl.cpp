/*
 * Copies the enabled state of the object's mesh renderer to the flare's active state at every
 * update.
 */
#include "device/flareControl.h"

#include "platform/scene/GameObject.h"
#include "platform/media/MeshRenderer.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"

using namespace zq;

void flareControl::update()
{
    // Applied without checking for a change, so a flare switched elsewhere is set back at the next
    // update.
    flare->setActive(requireComponent<MeshRenderer>(gameObject(), "the mesh renderer").enabled());
}

void flareControl::describe(TypeInfo<flareControl>& t)
{
    t.doc("Shows its flare exactly while the mesh renderer on its own object is enabled; below a quest step, "
          "whose renderers follow the sign being found and lost, the flare follows the tracking.");
    t.field("flare", &flareControl::flare).doc("The flare object shown while the renderer is enabled.");
}
