/*
 * Removes markup tags from a label's text in one pass from left to right, and registers the
 * label's fields and its SetText method.
 */
#include "platform/ui/RichText.h"

#include <cctype>

namespace zq {

std::string RichText::plainText() const
{
    std::string out;
    out.reserve(text_.size());
    size_t i = 0;
    while (i < text_.size()) {
        if (text_[i] == '<') {
            // A tag is "<name...>" or "</name...>", name starting with a letter, no '<' inside.
            size_t j = i + 1;
            if (j < text_.size() && text_[j] == '/')
                ++j;
            // isalpha is undefined for negative char values, so bytes above 127 are cast first.
            if (j < text_.size() && std::isalpha(static_cast<unsigned char>(text_[j]))) {
                // Whichever bracket comes first decides: another '<' means this one is plain text,
                // so "a<b<i>c" gives "a<bc".
                size_t close = text_.find_first_of("<>", j);
                if (close != std::string::npos && text_[close] == '>') {
                    i = close + 1;
                    continue;
                }
            }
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
