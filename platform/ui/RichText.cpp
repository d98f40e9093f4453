#include "platform/ui/RichText.h"

#include "platform/ui/MarkupTag.h"

namespace zq {

std::string RichText::plainText() const
{
    std::string out;
    out.reserve(text_.size());
    size_t i = 0;
    while (i < text_.size()) {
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
    t.field("text", &RichText::text_)
        .field("fontSize", &RichText::fontSize_)
        .field("alignment", &RichText::alignment_)
        .method("SetText", &RichText::setText);
}

} // namespace zq
