#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace zq {
template <class T> class TypeInfo;
}

// Makes the text label on its object pulse: opaque white, then 100 back-and-forth fades of its
// opacity between 1 and minColor, time seconds each, ending opaque.
class TextFadeLoop : public zq::Component
{
public:
    float time = 5;       // seconds for one fade
    float minColor = 0.5; // the lowest opacity

    void start() override;
    // Whether the fades are still running.
    bool pulsing() const { return fade_.isActive(); }

    static void describe(zq::TypeInfo<TextFadeLoop>& t);

private:
    zq::Tween fade_;
};
