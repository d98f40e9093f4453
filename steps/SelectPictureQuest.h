#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

// A question answered by tapping one of several pictures: placed below a question step; each
// picture's button passes its own scene object to CheckInputData.
class SelectPictureQuest : public zq::Component
{
public:
    zq::Ref<zq::GameObject> rightAnswer; // the right picture

    void start() override;
    void CheckInputData(zq::Ref<zq::GameObject> input);

    static void describe(zq::TypeInfo<SelectPictureQuest>& t);
};
