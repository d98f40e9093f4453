/*
 * Describes a plain label's text, font size and alignment, and makes setText callable under the
 * name SetText.
 */
#include "platform/ui/Text.h"

namespace zq {

void Text::describe(TypeInfo<Text>& t)
{
    t.doc("A plain text label.");
    t.field("text", &Text::text_)
        .doc("The text shown.")
        .field("fontSize", &Text::fontSize_)
        .doc("Height of the letters in pixels.")
        .field("alignment", &Text::alignment_)
        .doc("Where the text sits in its rectangle.")
        .method("SetText", &Text::setText);
}

} // namespace zq
