#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The known name closest to a misspelt one, for "did you mean" hints: the fewest single-letter
// edits (insert, delete, replace, swap of two neighbours), ignoring letter case, within a bound
// that grows with the word's length (a third of it, at least one), or maxEdits when given. Empty
// when none is that close.
std::string nearestName(std::string_view word, const std::vector<std::string>& known,
                        std::size_t maxEdits = 0);

// " (did you mean 'NAME'?)" for the nearest known name, or empty.
std::string didYouMean(std::string_view word, const std::vector<std::string>& known,
                       std::size_t maxEdits = 0);

} // namespace zq

namespace zq {

// The hint after an unknown name: " (did you mean 'NAME'?)" when one is close, else the whole
// list, " (LIST_NAME: a, b, c)" (or nothing when known is empty).
std::string nameHint(std::string_view word, const std::vector<std::string>& known, std::string_view listName);

} // namespace zq
