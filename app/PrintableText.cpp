/*
 * Copies text in one pass, taking a valid multi-byte sequence whole and judging any other byte
 * alone. A broken sequence therefore costs one escape for its first byte, and the scan goes on at
 * the very next one.
 */
#include "app/PrintableText.h"

namespace zq::app {

namespace {

// The length of the well-formed UTF-8 sequence of two or more bytes at text[i], or 0.
size_t utf8Sequence(std::string_view text, size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    // Has to come before the loop below, which reads up to text[i + n - 1].
    if (n == 0 || i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
        return 0;
    return n;
}

} // namespace

std::string printableLine(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // char may be signed, which would make bytes from 0x80 up negative and spoil the
        // comparisons and the hex index.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            if (const size_t n = utf8Sequence(text, i)) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        // High bytes that failed the sequence test arrive here too: 0xff becomes \xff, as escape
        // (0x1b) becomes \x1b.
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u >= 0x7f)
            out += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        else
            out += c;
        ++i;
    }
    return out;
}

} // namespace zq::app
