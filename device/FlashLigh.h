#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
class GameObject;
template <class T> class TypeInfo;
} // namespace zq

// Torch toggle for a button: switches the camera's torch and swaps two icons. The flag and the
// icons change even when the device has no torch; nothing is applied at start.
class FlashLigh : public zq::Component
{
public:
    zq::Ref<zq::GameObject> OffIcon; // shown while the torch is on
    zq::Ref<zq::GameObject> OnIcon;  // shown while the torch is off

    void ToggleLight();
    bool flashEnabled() const { return mFlashEnabled; }

    static void describe(zq::TypeInfo<FlashLigh>& t);

private:
    bool mFlashEnabled = false;
};
