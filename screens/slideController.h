#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/core/Math.h"

namespace zq {
template <class T> class TypeInfo;
}

// Turns the first finger's horizontal swipe or tap into one of three events: a touch that ends
// more than 10 pixels to the side of where it began is a swipe, anything else a tap.
class slideController : public zq::Component
{
public:
    zq::Event SwipeLeft;
    zq::Event SwipeRight;
    zq::Event TouchUp;

    void update() override;

    static void describe(zq::TypeInfo<slideController>& t);

private:
    zq::Vec2 startPos{}; // screen pixels, where the current touch began
};
