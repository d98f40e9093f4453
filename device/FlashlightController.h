#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
class Image;
template <class T> class TypeInfo;
} // namespace zq

// Torch toggle for a button that recolours its icon: red while the torch is on, white while off.
class FlashlightController : public zq::Component
{
public:
    zq::Ref<zq::Image> Icon;

    void ToggleLight();
    bool flashEnabled() const { return mFlashEnabled; }

    static void describe(zq::TypeInfo<FlashlightController>& t);

private:
    bool mFlashEnabled = false;
};
