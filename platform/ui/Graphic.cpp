/*
 * Registers the tint and the press flag as named fields.
 */
#include "platform/ui/Graphic.h"

namespace zq {

void Graphic::describe(TypeInfo<Graphic>& t)
{
    t.field("color", &Graphic::color_).field("raycastTarget", &Graphic::raycastTarget_);
}

} // namespace zq
