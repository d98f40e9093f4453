#pragma once

#include "platform/scene/Component.h"

// Shakes its panel's anchored position without end (for 70,000,000 seconds): strength 10, five
// turns a second, randomness 90, no snapping, no fade-out.
class shaker : public zq::Component
{
public:
    void start() override;
};
