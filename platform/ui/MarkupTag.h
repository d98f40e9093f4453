#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zq {

// The markup of rich text, written once for the label that strips it (RichText::plainText) and
// the painter that styles by it (styledText): a tag is "<name...>" or "</name...>", its name
// starting with a letter, with no '<' before its '>'. "<name=value>" carries a value, which may
// be quoted with " or '. A '<' that opens no such tag is plain text.
struct MarkupTag
{
    bool closing = false;
    std::string_view name;
    std::string_view value; // without its quotes; empty when the tag has none
    std::size_t end = 0;    // the index just past the '>'
};

// The tag that starts at text[i], if one does.
std::optional<MarkupTag> markupTagAt(std::string_view text, std::size_t i);

} // namespace zq
