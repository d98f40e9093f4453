/*
 * Exposes the destruction of one configured object as a method that can be called by name.
 */
#include "screens/destroyObj.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

using namespace zq;

void destroyObj::destoy()
{
    objDestroy->destroy();
}

void destroyObj::describe(TypeInfo<destroyObj>& t)
{
    t.field("objDestroy", &destroyObj::objDestroy).method("destoy", &destroyObj::destoy);
}
