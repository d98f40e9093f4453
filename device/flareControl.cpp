/*
 * Copies the mesh renderer's enabled flag to the flare object on each update.
 */
#include "device/flareControl.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Require.h"

using namespace zq;

void flareControl::update()
{
    // Written on each update, so an active state set on the flare elsewhere lasts until the next
    // one.
    flare->setActive(requireComponent<MeshRenderer>(gameObject(), "the mesh renderer").enabled());
}

void flareControl::describe(TypeInfo<flareControl>& t)
{
    t.field("flare", &flareControl::flare);
}
