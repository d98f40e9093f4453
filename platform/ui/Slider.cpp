/*
 * Holds a fraction and tells listeners when it changes.
 */
#include "platform/ui/Slider.h"

#include <cmath>

namespace zq {

float Slider::clamped(float v)
{
    // NaN fails both comparisons below and would be stored as it is.
    if (std::isnan(v))
        return 0;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

void Slider::setValue(float v)
{
    v = clamped(v);
    if (v == value_)
        return;
    // Stored before the event, so listeners read the new value.
    value_ = v;
    onValueChanged.invoke();
}

void Slider::describe(TypeInfo<Slider>& t)
{
    t.field("value", &Slider::value_)
        .field("interactable", &Slider::interactable_)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::setValue);
}

} // namespace zq
