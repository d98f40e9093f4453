#include "screens/ScreenTypes.h"

#include "platform/engine/Registry.h"
#include "screens/PanelAnimation.h"
#include "screens/doTween.h"

using namespace zq;

void registerScreenTypes(Registry& r)
{
    r.enumeration<AnimatIn>("AnimatIn", {{"FromTop", int(AnimatIn::FromTop)},
                                         {"FromBottom", int(AnimatIn::FromBottom)},
                                         {"FromLeft", int(AnimatIn::FromLeft)},
                                         {"FromRight", int(AnimatIn::FromRight)}});
    r.enumeration<AnimatOut>("AnimatOut", {{"toTop", int(AnimatOut::toTop)},
                                           {"toBottom", int(AnimatOut::toBottom)},
                                           {"Fade", int(AnimatOut::Fade)}});
    r.component<doTween, Component>("doTween");
    r.component<PanelAnimation, Component>("PanelAnimation");
}
