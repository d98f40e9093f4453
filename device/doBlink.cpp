#include "device/doBlink.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"

using namespace zq;

void doBlink::awake()
{
    tweensOf(engine()).gradient(requireComponent<Image>(gameObject(), "the image"), gradient, 1.0f);
}

void doBlink::describe(TypeInfo<doBlink>& t)
{
    t.field("gradient", &doBlink::gradient);
}
