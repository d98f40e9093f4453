#include "platform/ui/DragEvents.h"

namespace zq {

void DragEvents::describe(TypeInfo<DragEvents>& t)
{
    t.field("onBeginDrag", &DragEvents::beginDrag)
        .field("onDrag", &DragEvents::drag)
        .field("onEndDrag", &DragEvents::endDrag)
        .doc("Raises the drags of a finger on its UI object as events: begin, every move, end.");
}

} // namespace zq
