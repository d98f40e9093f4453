#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace zq {
template <class T> class TypeInfo;
}

// Starts the first step through the LoadIT on the same scene object, when the introduction ends.
class ImageTargetManager : public zq::Component
{
public:
    zq::TemplateRef<zq::GameObject> startTarget; // the first step's template

    void startQuest();

    static void describe(zq::TypeInfo<ImageTargetManager>& t);
};
