#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

namespace zq {
class GameObject;
template <class T> class TypeInfo;
} // namespace zq

// Shows or hides obj in turn. The state is taken from obj once, at start; if something else shows
// or hides obj later, the next toggle may set what obj already is.
class objectToggle : public zq::Component
{
public:
    zq::Ref<zq::GameObject> obj;

    void start() override;
    void objToggle();

    static void describe(zq::TypeInfo<objectToggle>& t);

private:
    bool state = false; // whether obj is taken to be shown
};
