#include "device/RoateAround.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

using namespace zq;

void RoateAround::update()
{
    transform().rotate(Vec3{x, y, z});
}

void RoateAround::describe(TypeInfo<RoateAround>& t)
{
    t.field("x", &RoateAround::x).field("y", &RoateAround::y).field("z", &RoateAround::z);
}
