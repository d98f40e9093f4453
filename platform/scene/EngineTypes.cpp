#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace zq {

void registerEngineTypes(Registry& r)
{
    r.object<GameObject>("GameObject", [](TypeInfo<GameObject>& t) {
        t.method("SetActive", &GameObject::setActive).method("Show", &GameObject::show).method("Hide", &GameObject::hide);
    });
    r.component<Component>("Component");
    r.component<Transform, Component>("Transform");
}

} // namespace zq
