/*
 * Runs one looping opacity tween on the label and keeps its handle, from which pulsing reads the
 * state.
 */
#include "screens/TextFadeLoop.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"

using namespace zq;

void TextFadeLoop::start()
{
    Text& label = requireComponent<Text>(gameObject(), "the text label");
    // Set before the tween starts, so the fade begins at opacity 1 whatever colour the label had.
    label.setColor(Color{1, 1, 1, 1});
    // An even number of loops ends where it began. With the default time that is 100 × 5 = 500
    // seconds.
    fade_ = TweenEngine::of(engine()).fade(label, minColor, time).setLoops(100, LoopKind::Yoyo);
}

void TextFadeLoop::describe(TypeInfo<TextFadeLoop>& t)
{
    t.doc("Makes the text label on its object pulse: opaque white, then 100 back-and-forth fades of its "
          "opacity between 1 and minColor, time seconds each, ending opaque.");
    t.field("time", &TextFadeLoop::time)
        .doc("Duration of one fade.")
        .field("minColor", &TextFadeLoop::minColor)
        .doc("The lowest opacity reached.");
}
