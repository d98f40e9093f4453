#pragma once

#include "platform/scene/Component.h"

namespace zq {
template <class T> class TypeInfo;
}

// Turns its object by (x, y, z) degrees about its own axes every frame. The step is not scaled by
// the frame time, so the speed follows the frame rate.
class RoateAround : public zq::Component
{
public:
    float x = 0;
    float y = 0;
    float z = 0;

    void start() override {}
    void update() override;

    static void describe(zq::TypeInfo<RoateAround>& t);
};
