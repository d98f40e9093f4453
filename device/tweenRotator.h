#pragma once

#include "platform/scene/Component.h"

// Turns its object to a half-turn about z, once: from three seconds after creation, over one
// second, the shortest way.
class tweenRotator : public zq::Component
{
public:
    void awake() override;
};
