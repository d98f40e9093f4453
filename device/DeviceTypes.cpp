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
    r.enumeration<SceneOrientation::Orientation>(
        "Orientation", {{"AUTOROTATION", int(SceneOrientation::Orientation::AUTOROTATION)},
                        {"PORTRAIT", int(SceneOrientation::Orientation::PORTRAIT)},
                        {"LANDSCAPE", int(SceneOrientation::Orientation::LANDSCAPE)}});
    r.component<SceneOrientation, Component>("SceneOrientation");

    r.component<CameraPosition, Component>("CameraPosition");
    r.component<RotationFixer, Component>("RotationFixer");
    r.component<RoateAround, Component>("RoateAround");
    r.component<tweenRotator, Component>("tweenRotator");

    r.component<Loot_Drop_FX, Component>("Loot_Drop_FX");
    r.component<Punching, Component>("Punching");
    // The doTween marker is registered with the screens.
    r.component<doTweenFloat, doTween>("doTweenFloat");
    r.component<doTweenPunch, doTween>("doTweenPunch");
    r.component<doTweenRotate, doTween>("doTweenRotate");
    r.component<tmp_dotweens, Component>("tmp_dotweens");
    r.component<doBlink, Component>("doBlink");
    r.component<shaker, Component>("shaker");
    r.component<flareControl, Component>("flareControl");
}
