/*
 * Hands the object's image and the gradient to the tween engine on awake; there is no update hook
 * here, so the colouring is left to that engine. The image must be on this same object.
 */
#include "device/doBlink.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"

using namespace zq;

void doBlink::awake()
{
    TweenEngine::of(engine()).gradient(requireComponent<Image>(gameObject(), "the image"), gradient, 1.0f);
}

void doBlink::describe(TypeInfo<doBlink>& t)
{
    t.doc("Runs the colour of the image on its object through a gradient once, over a second, from its "
          "creation.");
    t.field("gradient", &doBlink::gradient).doc("The colours the image runs through.");
}
