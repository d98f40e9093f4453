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
    label.setColor(Color{1, 1, 1, 1});
    fade_ = tweensOf(engine()).fade(label, minColor, time).setLoops(100, LoopKind::Yoyo);
}

void TextFadeLoop::describe(TypeInfo<TextFadeLoop>& t)
{
    t.field("time", &TextFadeLoop::time).field("minColor", &TextFadeLoop::minColor);
}
