/*
 * Fills a registry with the engine's basic classes, then lets the AR, data, gradient and UI code
 * add their own types.
 */
#include "platform/ar/ArTypes.h"
#include "platform/engine/DataTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gradient.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UiTypes.h"

namespace zq {

void registerEngineTypes(Registry& r)
{
    // An event listener without "component" finds its method by one of these three names.
    r.object<GameObject>("GameObject", [](TypeInfo<GameObject>& t) {
        t.method("SetActive", &GameObject::setActive).method("Show", &GameObject::show).method("Hide", &GameObject::hide);
    });
    r.component<Component>("Component");
    r.component<Transform, Component>("Transform");
    registerArTypes(r);
    registerDataTypes(r);
    Gradient::registerRecords(r);
    registerUiTypes(r);
}

} // namespace zq
