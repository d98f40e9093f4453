#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/TemplateRef.h"

#include <memory>
#include <string>

namespace zq {
class GameObject;
class Sprite;
template <class T> class TypeInfo;
} // namespace zq

namespace Zandor {

// One info screen, as edited in the scene: its name, what the panel shows, the name of the
// screen after it, and an optional extra piece of interface shown with it.
struct introScreen
{
    std::string Title;
    std::string text;
    std::shared_ptr<const zq::Sprite> image;
    std::shared_ptr<const zq::Sprite> background;
    std::string nextScreenName;
    zq::TemplateRef<zq::GameObject> additionalUIpref;

    bool operator==(const introScreen&) const = default;

    static void describe(zq::TypeInfo<introScreen>& t);
};

} // namespace Zandor
