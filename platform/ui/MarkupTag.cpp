/*
 * Parses one markup tag in a single forward scan without copying: name and value are views into
 * the caller's text, which must outlive them.
 */
#include "platform/ui/MarkupTag.h"

#include <cctype>

namespace zq {

std::optional<MarkupTag> markupTagAt(std::string_view text, std::size_t i)
{
    if (i >= text.size() || text[i] != '<')
        return std::nullopt;
    MarkupTag tag;
    std::size_t j = i + 1;
    tag.closing = j < text.size() && text[j] == '/';
    if (tag.closing)
        ++j;
    if (j >= text.size() || !std::isalpha(static_cast<unsigned char>(text[j])))
        return std::nullopt;
    // Stopping at either bracket makes the first '<' of "<b<i>" plain text.
    const std::size_t close = text.find_first_of("<>", j);
    if (close == std::string_view::npos || text[close] != '>')
        return std::nullopt;
    const std::string_view body = text.substr(j, close - j);
    const std::size_t eq = body.find('=');
    tag.name = body.substr(0, eq);
    if (eq != std::string_view::npos) {
        tag.value = body.substr(eq + 1);
        // The size test keeps a lone quote from counting as both ends. For <color="red"> at index
        // 0, the value is red and end is 13.
        if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') &&
            tag.value.back() == tag.value.front())
            tag.value = tag.value.substr(1, tag.value.size() - 2);
    }
    tag.end = close + 1;
    return tag;
}

} // namespace zq
