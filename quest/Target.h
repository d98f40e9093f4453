#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TemplateRef.h"
#include "platform/engine/Texture.h"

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
