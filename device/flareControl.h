#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
class GameObject;
template <class T> class TypeInfo;
} // namespace zq

// Shows its flare exactly while the mesh renderer on its own object is enabled; below a quest
// step, whose renderers follow the sign being found and lost, the flare follows the tracking.
class flareControl : public zq::Component
{
public:
    zq::Ref<zq::GameObject> flare;

    void update() override;

    static void describe(zq::TypeInfo<flareControl>& t);
};
