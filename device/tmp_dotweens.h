#pragma once

#include "platform/scene/Component.h"

// One punch of its object's scale by (1, 1, 1) over a second when it starts.
class tmp_dotweens : public zq::Component
{
public:
    void start() override;
};
