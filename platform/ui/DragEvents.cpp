/*
 * Registers the three drag events under the names onBeginDrag, onDrag and onEndDrag, which in the
 * class itself are the DragHandler hooks that raise them.
 */
#include "platform/ui/DragEvents.h"

namespace zq {

void DragEvents::describe(TypeInfo<DragEvents>& t)
{
    t.doc("Raises the drags of a finger on its UI object as events: begin, every move, end.")
        .field("onBeginDrag", &DragEvents::beginDrag)
        .doc("Called when a finger that went down on the object has moved far enough to drag.")
        .field("onDrag", &DragEvents::drag)
        .doc("Called on every move of the dragging finger.")
        .field("onEndDrag", &DragEvents::endDrag)
        .doc("Called when the dragging finger lifts.");
}

} // namespace zq
