/*
 * Builds the hint that follows an unknown name. nameHint() asks didYouMean(), which words the
 * result of nearestName(), which scores the known names by edit distance. An empty string means
 * that nothing was close, and nameHint() then falls back to the whole list.
 */
#include "platform/core/NearestName.h"

#include <algorithm>
#include <cctype>

namespace zq {

namespace {

// Optimal string alignment distance over bytes, letters folded to lower case (names are ASCII;
// a multi-byte letter counts as more than one edit, which only makes the hint more careful).
std::size_t editDistance(std::string_view a, std::string_view b)
{
    auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t n = a.size(), m = b.size();
    // Three rows of the table are enough: the current one, the one above, and the one before that
    // for swaps, so "teh" to "the" costs 1 and not 2.
    std::vector<std::size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        prev[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = low(a[i - 1]) == low(b[j - 1]);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        // The order matters: together the two swaps move row i to prev and row i - 1 to prev2,
        // leaving the oldest row to be overwritten.
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return prev[m];
}

} // namespace

std::string nearestName(std::string_view word, const std::vector<std::string>& known, std::size_t maxEdits)
{
    // Six bytes allow 2 edits; one or two bytes would allow 0 and are raised to 1.
    const std::size_t bound = maxEdits > 0 ? maxEdits : std::max<std::size_t>(1, word.size() / 3);
    std::string best;
    std::size_t bestDistance = bound + 1;
    for (const std::string& k : known) {
        // The same spelling is no hint, but a name differing only in case has distance 0 and is
        // offered.
        if (k == word)
            continue;
        const std::size_t d = editDistance(word, k);
        // Strictly less, so the earliest of equally close names wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& known, std::size_t maxEdits)
{
    const std::string n = nearestName(word, known, maxEdits);
    return n.empty() ? std::string() : " (did you mean '" + n + "'?)";
}

} // namespace zq

namespace zq {

std::string nameHint(std::string_view word, const std::vector<std::string>& known, std::string_view listName)
{
    if (std::string hint = didYouMean(word, known); !hint.empty())
        return hint;
    if (known.empty())
        return {};
    std::string list;
    for (const std::string& k : known)
        list += (list.empty() ? "" : ", ") + k;
    return " (" + std::string(listName) + ": " + list + ")";
}

} // namespace zq
