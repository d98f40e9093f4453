#include "quest/Target.h"

#include "platform/scene/Registry.h"

using namespace zq;

void Target::describe(TypeInfo<Target>& t)
{
    t.field("imageTarget", &Target::imageTarget).field("objectPref", &Target::objectPref);
}
