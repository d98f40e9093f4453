#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

#include <cstdint>

namespace zq {
class RectTransform;
template <class T> class TypeInfo;
} // namespace zq

// How a panel arrives.
enum class AnimatIn : std::int32_t
{
    FromTop = 0,
    FromBottom = 1,
    FromLeft = 2,
    FromRight = 3
};

// How a panel leaves; Fade turns it edge-on about its vertical axis.
enum class AnimatOut : std::int32_t
{
    toTop = 0,
    toBottom = 1,
    Fade = 2
};

// Flies a panel in from an edge of the screen whenever it is shown; Hide (bound to a button)
// starts the camera again and sends the panel away, then hides it. Positions are the anchored
// position in screen pixels: the panel starts two screens away and comes to 0.
class PanelAnimation : public zq::Component
{
public:
    AnimatIn selectAnimAwake = AnimatIn::FromTop;
    // Chosen from the arrival each time the panel is shown.
    AnimatOut selectAnimDisable = AnimatOut::toTop;
    float time = 2; // seconds, for every arrival and departure

    void onEnable() override;
    void Hide();
    zq::Routine hide();

    void Top();
    void Bottom();
    void Left();
    void Right();
    void toTop();
    void toBottom();
    void Fade();

    static void describe(zq::TypeInfo<PanelAnimation>& t);

private:
    zq::RectTransform& rect() const;
    // Puts one coordinate of the anchored position at from at once and tweens it to 0.
    void arrive(int axis, float from);
    // Tweens the vertical anchored position from where it is to y, then hides the panel.
    void leaveVertically(float y);
};
