/*
 * Keeps a slider's fraction within 0 to 1 and raises its event on real changes.
 */
#include "platform/ui/Slider.h"

#include <cmath>

namespace zq {

float Slider::clamped(float v)
{
    // NaN fails both comparisons below and would otherwise be returned.
    if (std::isnan(v))
        return 0;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

void Slider::setValue(float v)
{
    v = clamped(v);
    // Compared after clamping, so setting 2 on a slider already at 1 raises nothing.
    if (v == value_)
        return;
    value_ = v;
    onValueChanged.invoke();
}

void Slider::describe(TypeInfo<Slider>& t)
{
    t.doc("A bar showing a fraction, such as loading progress.");
    t.field("value", &Slider::value_)
        .doc("The fraction shown, from 0 to 1.")
        .field("interactable", &Slider::interactable_)
        .doc("Whether the player can drag it.")
        .field("onValueChanged", &Slider::onValueChanged)
        .doc("Called with the value after every change.")
        .method("SetValue", &Slider::setValue);
}

} // namespace zq
