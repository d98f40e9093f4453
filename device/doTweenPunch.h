#pragma once

#include "platform/scene/Routine.h"
#include "screens/doTween.h"

namespace zq {
template <class T> class TypeInfo;
}

// A slow half-turn about z over 100 seconds, and after a random whole number of seconds (0 to 4)
// a punch of its scale every pause seconds. Real time.
class doTweenPunch : public doTween
{
public:
    float pause = 5.0f;
    float scale = 0.3f;
    float time = 5.0f;

    void awake() override;
    zq::Routine punching();

    static void describe(zq::TypeInfo<doTweenPunch>& t);
};
