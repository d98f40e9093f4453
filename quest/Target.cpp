/*
 * Exposes a sign picture and an object template as fields; the pair has an effect only through
 * code that reads it.
 */
#include "quest/Target.h"

#include "platform/scene/Registry.h"

using namespace zq;

void Target::describe(TypeInfo<Target>& t)
{
    t.doc("A sign picture with the template to show over it; data only.");
    t.field("imageTarget", &Target::imageTarget)
        .doc("The sign picture to look for.")
        .field("objectPref", &Target::objectPref)
        .doc("The template shown over the sign once found.");
}
