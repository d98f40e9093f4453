/*
 * Switches the camera torch and keeps a flag and two icons in step with it. The flag starts false
 * and no icon is set before the first call, so the scene should begin with OnIcon active and
 * OffIcon inactive.
 */
#include "device/FlashLigh.h"

#include "platform/ar/CameraDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

using namespace zq;

void FlashLigh::ToggleLight()
{
    // The flag holds the last state asked for; the device itself is not queried.
    if (mFlashEnabled) {
        CameraDevice::of(engine()).setFlashTorchMode(false);
        mFlashEnabled = false;
        OffIcon->setActive(false);
        OnIcon->setActive(true);
    } else {
        CameraDevice::of(engine()).setFlashTorchMode(true);
        mFlashEnabled = true;
        OffIcon->setActive(true);
        OnIcon->setActive(false);
    }
}

void FlashLigh::describe(TypeInfo<FlashLigh>& t)
{
    t.doc("Torch toggle for a button: switches the camera's torch and swaps two icons.");
    t.field("OffIcon", &FlashLigh::OffIcon)
        .doc("Shown while the torch is on.")
        .field("OnIcon", &FlashLigh::OnIcon)
        .doc("Shown while the torch is off.")
        .method("ToggleLight", &FlashLigh::ToggleLight);
}
