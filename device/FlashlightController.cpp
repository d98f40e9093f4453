/*
 * Switches the camera torch and shows the state by the colour of a single icon. Until the first
 * call the icon keeps the colour it has in the scene.
 */
#include "device/FlashlightController.h"

#include "platform/ar/CameraDevice.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Image.h"

using namespace zq;

void FlashlightController::ToggleLight()
{
    // Decided by the component's own flag, which starts false, so the first call switches the
    // torch on.
    if (mFlashEnabled) {
        CameraDevice::of(engine()).setFlashTorchMode(false);
        mFlashEnabled = false;
        Icon->setColor(Color{1, 1, 1, 1});
    } else {
        CameraDevice::of(engine()).setFlashTorchMode(true);
        mFlashEnabled = true;
        Icon->setColor(Color{1, 0, 0, 1});
    }
}

void FlashlightController::describe(TypeInfo<FlashlightController>& t)
{
    t.doc("Torch toggle for a button that recolours its icon: red while the torch is on, white while off.");
    t.field("Icon", &FlashlightController::Icon)
        .doc("The toggle's icon; red while the torch is on, white while it is off.")
        .method("ToggleLight", &FlashlightController::ToggleLight);
}
