/*
 * Destroys the object that objDestroy refers to, which must be set before destoy is called.
 */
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
    t.doc("Destroys a given object when a button calls destoy.");
    // The method is registered as "destoy", so bindings by name depend on that spelling.
    t.field("objDestroy", &destroyObj::objDestroy)
        .doc("The object destroyed when destoy is called.")
        .method("destoy", &destroyObj::destoy);
}
