#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

// An extension point for step content: a derived component does its set-up in Init, which runs
// each time the component is enabled.
class ExtendQuest : public zq::Component
{
public:
    zq::Ref<zq::GameObject> extendQuestObject; // settable in the scene; nothing uses it

    void onEnable() override { Init(); }
    virtual void Init() {}

    static void describe(zq::TypeInfo<ExtendQuest>& t);
};
