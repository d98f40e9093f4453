#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
class GameObject;
template <class T> class TypeInfo;
} // namespace zq

// Destroys a given object when a button calls destoy.
class destroyObj : public zq::Component
{
public:
    zq::Ref<zq::GameObject> objDestroy;

    void destoy();

    static void describe(zq::TypeInfo<destroyObj>& t);
};
