#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/TemplateRef.h"
#include "platform/assets/Texture.h"

#include <memory>

namespace zq {
template <class T> class TypeInfo;
}

// A sign picture with the template to show over it; data only.
class Target : public zq::Component
{
public:
    std::shared_ptr<const zq::Texture> imageTarget;
    zq::TemplateRef<zq::GameObject> objectPref; // an object template

    static void describe(zq::TypeInfo<Target>& t);
};
