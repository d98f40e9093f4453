#pragma once

#include "platform/core/Math.h"
#include "screens/doTween.h"

namespace zq {
template <class T> class TypeInfo;
}

// One turn of its object's world rotation to angle (Euler degrees) over time seconds, the
// shortest way, from its creation.
class doTweenRotate : public doTween
{
public:
    zq::Vec3 angle{};
    float time = 100.0f;

    void awake() override;

    static void describe(zq::TypeInfo<doTweenRotate>& t);
};
