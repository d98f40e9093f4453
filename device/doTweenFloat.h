#pragma once

#include "platform/scene/Routine.h"
#include "screens/doTween.h"

namespace zq {
template <class T> class TypeInfo;
}

// Drifts its object to random nearby points in the plane z = 0: after a random first wait, a move
// of time seconds starts every pause seconds, up to distance away on each axis. Real time.
class doTweenFloat : public doTween
{
public:
    float pause = 5.0f;
    float distance = 100.0f;
    float time = 20.0f;

    void awake() override;
    zq::Routine floating();

    static void describe(zq::TypeInfo<doTweenFloat>& t);
};
