/*
 * Registers the label's fields and SetText by name; the label has no other logic.
 */
#include "platform/ui/Text.h"

namespace zq {

void Text::describe(TypeInfo<Text>& t)
{
    t.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize_)
        .field("alignment", &Text::alignment_)
        .method("SetText", &Text::setText);
}

} // namespace zq
