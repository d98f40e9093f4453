/*
 * Adds a fixed step to the object's rotation at every update; the fields start at zero, so an
 * unset component leaves it still.
 */
#include "device/RoateAround.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

using namespace zq;

void RoateAround::update()
{
    // With y = 2, 30 frames a second give 60 degrees a second.
    transform().rotate(Vec3{x, y, z});
}

void RoateAround::describe(TypeInfo<RoateAround>& t)
{
    t.doc("Turns its object by (x, y, z) degrees about its own axes every frame.");
    t.field("x", &RoateAround::x)
        .doc("Degrees per frame about the object's own x axis.")
        .field("y", &RoateAround::y)
        .doc("Degrees per frame about the object's own y axis.")
        .field("z", &RoateAround::z)
        .doc("Degrees per frame about the object's own z axis.");
}
