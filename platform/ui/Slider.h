#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace zq {

// A bar showing a fraction, such as loading progress. The value stays within 0..1; a change of
// value raises onValueChanged.
class Slider : public Component
{
public:
    float value() const { return value_; }
    // Clamped to 0..1 (not a number counts as 0); raises onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = clamped(v); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }

    Event onValueChanged;

    // A scene file may hold any number; it is brought into range when the object wakes.
    void awake() override { value_ = clamped(value_); }

    static void describe(TypeInfo<Slider>& t);

private:
    static float clamped(float v);

    float value_ = 0;
    bool interactable_ = true;
};

} // namespace zq
