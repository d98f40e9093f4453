#include "screens/destroyObj.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

using namespace zq;

void destroyObj::destoy()
{
    objDestroy->destroy();
}

void destroyObj::describe(TypeInfo<destroyObj>& t)
{
    t.field("objDestroy", &destroyObj::objDestroy).method("destoy", &destroyObj::destoy);
}
