#pragma once

#include "platform/scene/Component.h"
#include "platform/media/Gradient.h"

namespace zq {
template <class T> class TypeInfo;
}

// Runs the colour of the image on its object through a gradient once, over a second, from its
// creation.
class doBlink : public zq::Component
{
public:
    zq::Gradient gradient;

    void awake() override;

    static void describe(zq::TypeInfo<doBlink>& t);
};
