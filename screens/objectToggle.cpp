/*
 * Keeps its own flag for whether obj is shown, flips it on each toggle and applies the result to
 * obj; start must run first, so that the flag begins from what obj really is.
 */
#include "screens/objectToggle.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

using namespace zq;

void objectToggle::start()
{
    state = obj->activeSelf();
}

void objectToggle::objToggle()
{
    bool was = state;
    state = !state;
    obj->setActive(!was);
}

void objectToggle::describe(TypeInfo<objectToggle>& t)
{
    t.doc("Shows or hides obj in turn.");
    t.field("obj", &objectToggle::obj)
        .doc("The object that is shown and hidden.")
        .method("objToggle", &objectToggle::objToggle);
}
