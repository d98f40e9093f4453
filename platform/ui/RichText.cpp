/*
 * Reduces marked-up label text to what a reader sees, and describes the label's fields and its
 * SetText method.
 */
#include "platform/ui/RichText.h"

#include "platform/ui/MarkupTag.h"

namespace zq {

std::string RichText::plainText() const
{
    std::string out;
    out.reserve(text_.size());
    size_t i = 0;
    while (i < text_.size()) {
        // A tag is skipped whole and any other character is copied as it is, so "<b>Hi" gives
        // "Hi".
        if (auto tag = markupTagAt(text_, i)) {
            i = tag->end;
            continue;
        }
        out += text_[i++];
    }
    return out;
}

void RichText::describe(TypeInfo<RichText>& t)
{
    t.doc("A label whose text may carry markup tags (\"<b>\", \"<color=#ff0000>\").");
    t.field("text", &RichText::text_)
        .doc("The text shown, markup tags included (<b>, <i>, <color=...>, <size=...>).")
        .field("fontSize", &RichText::fontSize_)
        .doc("Height of the letters in pixels.")
        .field("alignment", &RichText::alignment_)
        .doc("Where the text sits in its rectangle.")
        .method("SetText", &RichText::setText);
}

} // namespace zq
