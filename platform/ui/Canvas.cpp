#include "platform/ui/Canvas.h"

#include "platform/ui/RectTransform.h"

namespace zq {

void Canvas::awake()
{
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        rt->refreshLayout();
}

void Canvas::describe(TypeInfo<Canvas>& t)
{
    t.doc("The root of a UI tree; a root canvas covers the screen.")
        .field("sortingOrder", &Canvas::sortingOrder_)
        .doc("Drawing order among canvases: higher is drawn on top.");
}

bool underCanvas(const GameObject& g)
{
    for (const GameObject* p = &g; p; p = p->parent())
        if (p->getComponent<Canvas>())
            return true;
    return false;
}

} // namespace zq
