#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

// A pressable control. A click reaches it through the pointer hooks (see Input); it raises onClick
// only while it is interactable, enabled and on an object shown in the scene.
class Button : public Component
{
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    // Whether a player can press it now.
    bool pressable() const { return interactable_ && isActiveAndEnabled(); }

    Event onClick;

    void onPointerClick() override;

    static void describe(TypeInfo<Button>& t);

private:
    bool interactable_ = true;
};

} // namespace zq
