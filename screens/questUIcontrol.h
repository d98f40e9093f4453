#pragma once

#include "platform/scene/Component.h"

// A component without behaviour that scenes carry on the quest's interface.
class questUIcontrol : public zq::Component
{
public:
    void start() override {}
};
