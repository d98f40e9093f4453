#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace zq {
template <class T> class TypeInfo;
}

// After a random whole number of seconds (0 to 9), punches its object's scale every pause seconds,
// each punch lasting time seconds, without end. Waits run in real time.
class Punching : public zq::Component
{
public:
    float pause = 5.0f;
    float scale = 0.3f;
    float time = 2.0f;

    void awake() override;
    zq::Routine punching();

    static void describe(zq::TypeInfo<Punching>& t);
};
