/*
 * Turns label text into styled characters, breaks them into lines and paints them. styledText
 * decodes the bytes and applies the tags; its result goes to layout, which only measures, or to
 * draw, which paints. Both use wrapInBox and the same alignment arithmetic, so the measured lines
 * match the painted ones. Glyphs and metrics are fetched on first use and stay in two maps for the
 * painter's life, so measuring a text also fills the cache that drawing it reads.
 */
#include "platform/render/TextPainter.h"

#include "platform/ui/MarkupTag.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace zq {

namespace {

// ---- UTF-8 -------------------------------------------------------------------------------------

char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    // Needs i to be inside s. Each path moves i forward by at least one byte, which is what ends
    // the caller's loop.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The high bits of the lead byte tell how many bytes follow; -1 marks a byte that cannot start
    // a sequence.
    int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0)) { // cut short
        ++i;
        return 0xfffd;
    }
    // The mask keeps 5, 4 or 3 bits of the lead byte for 1, 2 or 3 following bytes. The bytes E2
    // 82 AC start as 2, become 0x82 and end as 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) {
            // Decoding resumes at the very next byte, so a good character after a broken sequence
            // is not swallowed with it.
            ++i;
            return 0xfffd;
        }
        cp = cp << 6 | (b(i + k) & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    // The smallest value that needs each length. The overlong pair C0 80 decodes to 0, which is
    // below 0x80, and is refused. By now i is past the whole sequence, so a single U+FFFD stands
    // for it.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0xfffd;
    return cp;
}

// ---- tags --------------------------------------------------------------------------------------

bool parseHexColor(std::string_view v, Color& out)
{
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9))
        return false;
    // Alpha stays 255 for the form without it. Each k reads the digits at k + 1 and k + 2, so
    // "#ffa500" gives 255, 165 and 0. The caller's colour is written only once every digit has
    // passed.
    unsigned bytes[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        unsigned x = 0;
        for (std::size_t j = 1 + k; j < 3 + k; ++j) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(v[j])));
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
            x = x * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        bytes[k / 2] = x;
    }
    out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return true;
}

bool namedColor(std::string_view name, Color& out)
{
    static const struct
    {
        const char* name;
        const char* hex;
    } kNames[] = {{"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
                  {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
                  {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},    {"magenta", "#ff00ff"},
                  {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#ffa500"},
                  {"purple", "#800080"}, {"red", "#ff0000"},       {"silver", "#c0c0c0"},  {"teal", "#008080"},
                  {"white", "#ffffff"},  {"yellow", "#ffff00"}};
    // The match is exact, so "Red" is not found.
    for (const auto& n : kNames)
        if (name == n.name)
            return parseHexColor(n.hex, out);
    return false;
}

FontStyle styleOf(int bold, int italic)
{
    if (bold > 0)
        return italic > 0 ? FontStyle::BoldItalic : FontStyle::Bold;
    return italic > 0 ? FontStyle::Italic : FontStyle::Regular;
}

} // namespace

std::vector<StyledChar> styledText(std::string_view text, bool rich, int size, Color color)
{
    std::vector<StyledChar> out;
    out.reserve(text.size());
    // Depths rather than flags: the inner closing tag of two nested b tags leaves the text bold,
    // and a surplus closing tag leaves the depth at 0.
    int bold = 0, italic = 0;
    // The label's own colour and size sit at the bottom of these stacks and are never popped, so
    // back() is valid whatever closing tags the text holds.
    std::vector<Color> colors{color};
    std::vector<int> sizes{size};
    std::size_t i = 0;
    while (i < text.size()) {
        if (auto tag = rich ? markupTagAt(text, i) : std::nullopt) {
            const bool closing = tag->closing;
            const std::string_view name = tag->name, value = tag->value;
            if (name == "b")
                bold += closing ? (bold > 0 ? -1 : 0) : 1;
            else if (name == "i")
                italic += closing ? (italic > 0 ? -1 : 0) : 1;
            else if (name == "color") {
                Color c;
                if (closing) {
                    if (colors.size() > 1)
                        colors.pop_back();
                } else if (parseHexColor(value, c) || namedColor(value, c)) {
                    // The tag's alpha is scaled by the label's, so a fading label takes its
                    // coloured words with it: 0.5 in a label at 0.5 gives 0.25.
                    colors.push_back(Color{c.r, c.g, c.b, c.a * color.a});
                }
            } else if (name == "size") {
                if (closing) {
                    if (sizes.size() > 1)
                        sizes.pop_back();
                } else {
                    char* end = nullptr;
                    // strtol needs a terminated string, which a view does not promise. The whole
                    // value must be a number from 1 to 500: "20px" stops at the p and is ignored,
                    // and a number too large for a long comes back clamped and fails the range.
                    std::string v(value);
                    long n = std::strtol(v.c_str(), &end, 10);
                    if (!v.empty() && *end == '\0' && n > 0 && n <= 500)
                        sizes.push_back(static_cast<int>(n));
                }
            }
            i = tag->end;
            continue;
        }
        char32_t cp = nextCodePoint(text, i);
        out.push_back({cp, styleOf(bold, italic), sizes.back(), colors.back()});
    }
    return out;
}

// ---- cache -------------------------------------------------------------------------------------

const TextPainter::Cached& TextPainter::glyph(FontStyle style, int size, char32_t ch)
{
    // The character takes the low 32 bits, the size the next 24 and the style the rest. A negative
    // size, or one of 2^24 or more, would run into the style bits and mix up entries.
    const std::uint64_t key = std::uint64_t(ch) | std::uint64_t(size) << 32 | std::uint64_t(style) << 56;
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    Cached c;
    c.found = glyphs_->rasterise(style, size, ch, c.bitmap);
    if (!c.found) {
        // A hollow box the size of a capital, so a missing glyph shows as missing.
        const FontMetrics& m = metrics(style, size);
        // At size 20 with an ascender of 18 the box is 10 wide and 12 high and advances by 14. The
        // minimum of 2 keeps it visible at tiny sizes.
        int w = std::max(2, size / 2), h = std::max(2, static_cast<int>(m.ascender * 0.7f));
        c.bitmap = GlyphBitmap{w, h, size / 10, h, float(w + size / 5), std::vector<std::uint8_t>(std::size_t(w) * h, 0)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    c.bitmap.coverage[std::size_t(y) * w + x] = 255;
    }
    // The box for a missing glyph is stored as well, so the rasteriser is asked once per key.
    // References into the map survive later insertions, even when it rehashes.
    return cache_.emplace(key, std::move(c)).first->second;
}

const FontMetrics& TextPainter::metrics(FontStyle style, int size)
{
    const std::uint32_t key = std::uint32_t(size) | std::uint32_t(style) << 24;
    auto it = metrics_.find(key);
    if (it != metrics_.end())
        return it->second;
    return metrics_.emplace(key, glyphs_->metrics(style, size)).first->second;
}

// ---- layout ------------------------------------------------------------------------------------

std::vector<TextPainter::Span> TextPainter::wrap(const std::vector<StyledChar>& text, float width)
{
    // Needs at least one character, because the fallback for an empty line reads the last one;
    // layout and draw return early on empty text.
    std::vector<Span> lines;
    auto advance = [&](const StyledChar& c) { return c.ch == '\n' ? 0.0f : glyph(c.style, c.size, c.ch).bitmap.advance; };

    // Greedy wrap: a line ends at a line break, or before the word that would not fit; a word
    // wider than the whole box gets a line of its own and is never split.
    std::size_t i = 0;
    // The equal case gives a text that ends in a line break its last, empty line.
    while (i <= text.size()) {
        Span line{i, i};
        float x = 0;
        std::size_t lastBreak = std::string::npos; // index of a space where the line may end
        float widthAtBreak = 0;
        std::size_t k = i;
        for (; k < text.size() && text[k].ch != '\n'; ++k) {
            float a = advance(text[k]);
            if (text[k].ch == ' ') {
                lastBreak = k;
                // Taken before the space is added, so the width of a line broken here leaves that
                // space out.
                widthAtBreak = x;
            } else if (x + a > width + 0.01f && k > i) {
                // With every advance 10 and a width of 50, "abcd ef" stands at 50 after the space
                // and e would make it 60. The line ends at the space with width 40 and the next
                // one starts at e. The 0.01 in the test absorbs rounding in the summed advances.
                if (lastBreak != std::string::npos) {
                    line.end = lastBreak;
                    line.width = widthAtBreak;
                    k = lastBreak + 1; // the space is eaten by the break
                    break;
                }
                // A word wider than the box stays whole and runs past its edges.
            }
            x += a;
            line.end = k + 1;
            line.width = x;
        }
        // Only the break at a space leaves k on a character other than a line break; the other
        // ways out of the loop are a line break and the end of the text.
        const bool wrapped = k < text.size() && text[k].ch != '\n';
        line.wrapped = wrapped;
        // Trailing spaces take no room at the end of a line.
        while (line.end > line.begin && text[line.end - 1].ch == ' ') {
            --line.end;
            line.width -= advance(text[line.end]);
        }
        // The line's height is that of its largest text (or of the break's size when empty).
        std::size_t probeBegin = line.begin, probeEnd = std::max(line.end, std::min(line.begin + 1, text.size()));
        for (std::size_t c = probeBegin; c < probeEnd; ++c) {
            const FontMetrics& m = metrics(text[c].style, text[c].size);
            line.ascent = std::max(line.ascent, m.ascender);
            line.height = std::max(line.height, m.lineHeight);
        }
        // After a final line break there is no character left to probe, so the empty line takes
        // its metrics from the last character of the text.
        if (line.height == 0) {
            const StyledChar& c = text[std::min(line.begin, text.size() - 1)];
            const FontMetrics& m = metrics(c.style, c.size);
            line.ascent = m.ascender, line.height = m.lineHeight;
        }
        lines.push_back(line);
        if (wrapped) {
            i = k;
            while (i < text.size() && text[i].ch == ' ')
                ++i;
            continue;
        }
        if (k >= text.size())
            break;
        // Spaces after an explicit break are kept, so they indent the new line.
        i = k + 1; // past the line break
    }
    return lines;
}

namespace {

// Where the first line starts and where each line starts across, for the alignment.
struct Placement
{
    // The alignment's value is read as row * 3 + column, so 5 means column 2, row 1. Reordering
    // the enum would move the text.
    int column, row;
    Placement(TextAlignment a) : column(static_cast<int>(a) % 3), row(static_cast<int>(a) / 3) {}
    float firstY(float top, float bottom, float total) const
    {
        // In a box from 0 to 100, text 40 high starts at 0, 30 or 60. Text 140 high starts at 0,
        // -20 or -40, so it overflows at the bottom, at both ends or at the top.
        return row == 0 ? top : row == 1 ? top + (bottom - top - total) * 0.5f : bottom - total;
    }
    float x(float left, float right, float lineWidth) const
    {
        return column == 0 ? left : column == 1 ? left + (right - left - lineWidth) * 0.5f : right - lineWidth;
    }
};

} // namespace

std::vector<TextPainter::Span> TextPainter::wrapInBox(const std::vector<StyledChar>& text, TextAlignment alignment,
                                                      float left, float top, float right, float bottom, float& firstY)
{
    std::vector<Span> spans = wrap(text, right - left);
    float total = 0;
    for (const Span& l : spans)
        total += l.height;
    firstY = Placement(alignment).firstY(top, bottom, total);
    return spans;
}

float TextLayout::left() const
{
    // Starts from a real line rather than 0, which would stretch the box to the framebuffer's
    // edge.
    float v = lines.empty() ? 0 : lines.front().x;
    for (const Line& l : lines)
        v = std::min(v, l.x);
    return v;
}

float TextLayout::right() const
{
    float v = lines.empty() ? 0 : lines.front().x + lines.front().width;
    for (const Line& l : lines)
        v = std::max(v, l.x + l.width);
    return v;
}

TextLayout TextPainter::layout(const std::vector<StyledChar>& text, TextAlignment alignment, float left, float top,
                               float right, float bottom)
{
    TextLayout out;
    if (!glyphs_ || text.empty())
        return out;
    float y = 0;
    const std::vector<Span> spans = wrapInBox(text, alignment, left, top, right, bottom, y);
    const Placement place(alignment);
    // The first character counts even when it is a space, so blank text still reports a size;
    // later spaces and line breaks do not.
    out.smallestSize = float(text.front().size);
    for (const StyledChar& c : text)
        if (c.ch != ' ' && c.ch != '\n')
            out.smallestSize = std::min(out.smallestSize, float(c.size));
    for (const Span& l : spans) {
        TextLayout::Line line{place.x(left, right, l.width), y, l.width, l.height, 0, l.wrapped};
        bool inWord = false;
        for (std::size_t c = l.begin; c < l.end; ++c) {
            const bool letter = text[c].ch != ' ';
            // A word is counted where a non-space follows a space or the line's start, so a run of
            // several spaces adds nothing.
            line.words += letter && !inWord ? 1 : 0;
            inWord = letter;
        }
        out.lines.push_back(line);
        y += l.height;
    }
    return out;
}

void TextPainter::draw(Painter& p, const std::vector<StyledChar>& text, TextAlignment alignment, float left,
                       float top, float right, float bottom)
{
    if (!glyphs_ || text.empty())
        return;
    float y = 0;
    const std::vector<Span> lines = wrapInBox(text, alignment, left, top, right, bottom, y);
    const Placement place(alignment);
    for (const Span& l : lines) {
        float x = place.x(left, right, l.width);
        // Rounded once per line, so glyphs of different sizes share one whole-pixel baseline, set
        // by the line's largest ascent.
        const float baseline = std::round(y + l.ascent);
        for (std::size_t c = l.begin; c < l.end; ++c) {
            const StyledChar& s = text[c];
            const Cached& g = glyph(s.style, s.size, s.ch);
            const GlyphBitmap& b = g.bitmap;
            // The pen position x keeps its fraction and only the drawn position is rounded, so
            // errors do not add up: with advances of 7.4 from 0, glyphs land at 0, 7 and 15. A
            // glyph without pixels, such as a space, just moves the pen.
            if (b.width > 0 && b.height > 0)
                p.mask(b.coverage.data(), b.width, b.height, static_cast<int>(std::round(x)) + b.left,
                       static_cast<int>(baseline) - b.top, Rgba8::from(s.color));
            x += b.advance;
        }
        y += l.height;
    }
}

} // namespace zq
