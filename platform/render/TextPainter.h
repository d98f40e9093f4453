#pragma once

#include "platform/core/Math.h"
#include "platform/render/GlyphRasteriser.h"
#include "platform/render/Painter.h"
#include "platform/ui/TextAlignment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

// One character to draw and how.
struct StyledChar
{
    char32_t ch = 0;
    FontStyle style = FontStyle::Regular;
    int size = 14;
    Color color;
};

// Splits a label's text into styled characters. With rich, the tags <b>, <i>, <color=#rrggbb>,
// <color=#rrggbbaa>, <color=NAME> and <size=N> (and their closing tags) change the style of what
// they enclose; any other well-formed tag is dropped as RichText::plainText drops it, and a '<'
// that opens no tag is text. Bytes that are not UTF-8 become U+FFFD.
std::vector<StyledChar> styledText(std::string_view text, bool rich, int size, Color color);

// Where a text goes in its box: one entry a line, in framebuffer pixels (y down).
struct TextLayout
{
    struct Line
    {
        float x = 0, y = 0, width = 0, height = 0;
        int words = 0;
        bool wrapped = false; // it ends where the box made it end, not at a line break
    };
    std::vector<Line> lines;
    float smallestSize = 0; // pixel size of the smallest character
    // The box around every line.
    float left() const;
    float right() const;
    float top() const { return lines.empty() ? 0 : lines.front().y; }
    float bottom() const { return lines.empty() ? 0 : lines.back().y + lines.back().height; }
};

// Lays text out in a box (word wrap at spaces, explicit line breaks, the label's alignment) and
// draws it with glyphs from the rasteriser, cached by face, size and character.
class TextPainter
{
public:
    explicit TextPainter(std::shared_ptr<GlyphRasteriser> glyphs) : glyphs_(std::move(glyphs)) {}

    // Where draw puts the text in the box; empty without a rasteriser.
    TextLayout layout(const std::vector<StyledChar>& text, TextAlignment alignment, float left, float top,
                      float right, float bottom);

    // The box is in framebuffer pixels (y down). Lines too wide for the box are wrapped; text
    // taller than the box runs past it (as labels overflow by default).
    void draw(Painter& p, const std::vector<StyledChar>& text, TextAlignment alignment, float left, float top,
              float right, float bottom);

    // Glyphs held in the cache.
    std::size_t cachedGlyphs() const { return cache_.size(); }

private:
    struct Span
    {
        std::size_t begin, end; // characters [begin, end), trailing spaces excluded
        float width = 0, ascent = 0, height = 0;
        bool wrapped = false;
    };
    std::vector<Span> wrap(const std::vector<StyledChar>& text, float width);
    // The lines for the box, and where the first one starts down the box for the alignment.
    std::vector<Span> wrapInBox(const std::vector<StyledChar>& text, TextAlignment alignment, float left, float top,
                                float right, float bottom, float& firstY);
    struct Cached
    {
        GlyphBitmap bitmap;
        bool found = false;
    };
    const Cached& glyph(FontStyle style, int size, char32_t ch);
    const FontMetrics& metrics(FontStyle style, int size);

    std::shared_ptr<GlyphRasteriser> glyphs_;
    std::unordered_map<std::uint64_t, Cached> cache_;
    std::unordered_map<std::uint32_t, FontMetrics> metrics_;
};

} // namespace zq
