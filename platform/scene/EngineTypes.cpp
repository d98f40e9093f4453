/*
 * Registers GameObject, Component and Transform, together with the methods that scene events can
 * call on them by name. The Engine constructor runs this before it makes its first scene, so these
 * types are known from the start.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace zq {

void registerEngineTypes(Registry& r)
{
    r.object<GameObject>("GameObject", [](TypeInfo<GameObject>& t) {
        t.doc("A node of the scene tree: a named object with its components and children.");
        t.method("SetActive", &GameObject::setActive).method("Show", &GameObject::show).method("Hide", &GameObject::hide);
    });
    TypeDesc& component = r.component<Component>("Component");
    component.doc = "Base of every component.";
    TypeInfo<Component>(component, r).method("StartCoroutine", &Component::startRoutineNamed);
    r.component<Transform, Component>("Transform");
}

} // namespace zq
