#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace zq {

// Stacks the shown UI children of its object from the top down, in child order: each is anchored
// at the top centre, `spacing` apart, the first `paddingTop` below the top edge. Runs in the late
// update, so entries made during a frame are in place before it is drawn.
class VerticalLayoutGroup : public Component
{
public:
    float spacing = 0;
    float paddingTop = 0;

    void lateUpdate() override { layout(); }
    void layout();

    static void describe(TypeInfo<VerticalLayoutGroup>& t);
};

} // namespace zq
