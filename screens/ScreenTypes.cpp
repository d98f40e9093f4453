/*
 * Registers the components for screens and panels, each under its own class name, together with
 * the two enumerations that PanelAnimation uses. A new component of this kind needs its own line
 * here. Descriptions are assigned on the spot for three of them.
 */
#include "screens/ScreenTypes.h"

#include "platform/scene/Registry.h"
#include "screens/AsyncSceneLoader.h"
#include "screens/LoadManager.h"
#include "screens/PanelAnimation.h"
#include "screens/PlayerPrefCleaner.h"
#include "screens/TextFadeLoop.h"
#include "screens/destroyObj.h"
#include "screens/doTween.h"
#include "screens/objectToggle.h"
#include "screens/questUIcontrol.h"
#include "screens/slideController.h"
#include "screens/webLinker.h"

using namespace zq;

void registerScreenTypes(Registry& r)
{
    // Registered ahead of PanelAnimation, whose selectAnimAwake has this type. Each name is paired
    // with the number of its enumerator, so "FromLeft" stands for 2; an enumerator added to
    // AnimatIn has to be added here as well.
    r.enumeration<AnimatIn>("AnimatIn", {{"FromTop", int(AnimatIn::FromTop)},
                                         {"FromBottom", int(AnimatIn::FromBottom)},
                                         {"FromLeft", int(AnimatIn::FromLeft)},
                                         {"FromRight", int(AnimatIn::FromRight)}});
    // The type of selectAnimDisable, listed the same way: "Fade" stands for 2.
    r.enumeration<AnimatOut>("AnimatOut", {{"toTop", int(AnimatOut::toTop)},
                                           {"toBottom", int(AnimatOut::toBottom)},
                                           {"Fade", int(AnimatOut::Fade)}});
    // The class has no describe method, so its text is set on the entry that the registration
    // returns.
    r.component<doTween, Component>("doTween").doc =
        "Marks a decorative object of a panel: PanelAnimation hides it before the panel leaves and shows it "
        "again when the panel arrives.";
    r.component<PanelAnimation, Component>("PanelAnimation");

    r.component<LoadManager, Component>("LoadManager");
    r.component<AsyncSceneLoader, Component>("AsyncSceneLoader");

    r.component<slideController, Component>("slideController");
    r.component<TextFadeLoop, Component>("TextFadeLoop");
    r.component<questUIcontrol, Component>("questUIcontrol").doc =
        "A component without behaviour that scenes carry on the quest's interface.";
    r.component<objectToggle, Component>("objectToggle");
    r.component<webLinker, Component>("webLinker");
    r.component<destroyObj, Component>("destroyObj");
    // Described here for the same reason as doTween.
    r.component<PlayerPrefCleaner, Component>("PlayerPrefCleaner").doc =
        "Deletes every entry of the preferences store, the saved progress included, when its scene starts.";
}
