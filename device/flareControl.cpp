#include "device/flareControl.h"

#include "platform/scene/GameObject.h"
#include "platform/media/MeshRenderer.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"

using namespace zq;

void flareControl::update()
{
    flare->setActive(requireComponent<MeshRenderer>(gameObject(), "the mesh renderer").enabled());
}

void flareControl::describe(TypeInfo<flareControl>& t)
{
    t.field("flare", &flareControl::flare);
}
