#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace zq {
template <class T> class TypeInfo;
}

// The caption of a countdown's label ("Время на шаг", "Весь квест"): its own label shows while
// the countdown does. For the step countdown (stepCountdown), from the moment a step's countdown
// starts (its first second too, when the label is still blank but the alarm already sounds)
// until the countdown is gone or has ended; for the whole quest's, while its label is shown.
class CountdownCaption : public zq::Component
{
public:
    zq::Ref<zq::GameObject> countdown; // the countdown's label object
    bool stepCountdown = true;

    void lateUpdate() override;

    static void describe(zq::TypeInfo<CountdownCaption>& t);
};
