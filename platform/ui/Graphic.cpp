/*
 * Registers the tint and the touch flag of Graphic under the names color and raycastTarget, with
 * their descriptions.
 */
#include "platform/ui/Graphic.h"

namespace zq {

void Graphic::describe(TypeInfo<Graphic>& t)
{
    t.doc("Something a UI object shows: a label or a picture.");
    t.field("color", &Graphic::color_)
        .doc("Tint of what it shows, alpha included.")
        .field("raycastTarget", &Graphic::raycastTarget_)
        .doc("Whether touches and clicks land on it.");
}

} // namespace zq
