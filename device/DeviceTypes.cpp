/*
 * Registers the device components with the scene registry, each under a text name and with its
 * base type. Some entries also get their description here, assigned to the doc of the entry that
 * component returns. The name strings are written out by hand, so renaming a class does not rename
 * its registered type.
 */
#include "device/DeviceTypes.h"

#include "device/AMixer.h"
#include "device/CameraPosition.h"
#include "device/FlashLigh.h"
#include "device/FlashlightController.h"
#include "device/Loot_Drop_FX.h"
#include "device/OrientationHandler.h"
#include "device/Punching.h"
#include "device/RoateAround.h"
#include "device/RotationFixer.h"
#include "device/SceneOrientation.h"
#include "device/doBlink.h"
#include "device/doTweenFloat.h"
#include "device/doTweenPunch.h"
#include "device/doTweenRotate.h"
#include "device/flareControl.h"
#include "device/shaker.h"
#include "device/tmp_dotweens.h"
#include "device/tweenRotator.h"
#include "platform/scene/Registry.h"

using namespace zq;

void registerDeviceTypes(Registry& r)
{
    r.component<FlashLigh, Component>("FlashLigh");
    r.component<FlashlightController, Component>("FlashlightController");
    r.component<AMixer, Component>("AMixer");
    r.component<OrientationHandler, Component>("OrientationHandler");
    // The enumerators are listed by hand with their integer values; one added to
    // SceneOrientation::Orientation needs an entry here too.
    r.enumeration<SceneOrientation::Orientation>(
        "Orientation", {{"AUTOROTATION", int(SceneOrientation::Orientation::AUTOROTATION)},
                        {"PORTRAIT", int(SceneOrientation::Orientation::PORTRAIT)},
                        {"LANDSCAPE", int(SceneOrientation::Orientation::LANDSCAPE)}});
    r.component<SceneOrientation, Component>("SceneOrientation");

    r.component<CameraPosition, Component>("CameraPosition");
    r.component<RotationFixer, Component>("RotationFixer");
    r.component<RoateAround, Component>("RoateAround");
    // With the three-second delay and the one-second turn, the object is at rest about four
    // seconds after creation.
    r.component<tweenRotator, Component>("tweenRotator").doc =
        "Turns its object to a half-turn about z, once: from three seconds after creation, over one second, "
        "the shortest way.";

    r.component<Loot_Drop_FX, Component>("Loot_Drop_FX");
    r.component<Punching, Component>("Punching");
    // The doTween marker is registered with the screens.
    r.component<doTweenFloat, doTween>("doTweenFloat");
    // The tween types name doTween as their base rather than Component, so the registry records
    // them as kinds of that marker.
    r.component<doTweenPunch, doTween>("doTweenPunch");
    r.component<doTweenRotate, doTween>("doTweenRotate");
    r.component<tmp_dotweens, Component>("tmp_dotweens").doc =
        "One punch of its object's scale by (1, 1, 1) over a second when it starts.";
    r.component<doBlink, Component>("doBlink");
    // 70,000,000 seconds is about 810 days, so the shake does have an end, but one far beyond a
    // normal session.
    r.component<shaker, Component>("shaker").doc =
        "Shakes its panel's anchored position without end (for 70,000,000 seconds): strength 10, five turns "
        "a second, randomness 90, no snapping, no fade-out.";
    r.component<flareControl, Component>("flareControl");
}
