#include "platform/ui/Canvas.h"

namespace zq {

void Canvas::describe(TypeInfo<Canvas>& t)
{
    t.field("sortingOrder", &Canvas::sortingOrder_).doc("The root of a UI tree; a root canvas covers the screen.");
}

} // namespace zq
