#pragma once

#include <cstdint>
#include <vector>

namespace zq {

// The faces of the one UI font family.
enum class FontStyle : std::uint8_t
{
    Regular,
    Bold,
    Italic,
    BoldItalic
};

// One glyph as coverage: 0 transparent .. 255 solid, rows top to bottom.
struct GlyphBitmap
{
    int width = 0, height = 0;
    int left = 0; // from the pen position to the bitmap's left edge
    int top = 0;  // from the baseline up to the bitmap's top row
    float advance = 0; // how far the pen moves, in pixels
    std::vector<std::uint8_t> coverage;
};

struct FontMetrics
{
    float ascender = 0;   // above the baseline, pixels
    float descender = 0;  // below the baseline, pixels (positive)
    float lineHeight = 0; // baseline to baseline
};

// Turns characters into anti-aliased coverage bitmaps. The renderer gets one from the host (the
// FreeType backend in a real run), so the engine core needs no font library. Calls come from the
// main thread only; the renderer caches what it gets.
class GlyphRasteriser
{
public:
    virtual ~GlyphRasteriser() = default;
    virtual FontMetrics metrics(FontStyle style, int pixelSize) = 0;
    // False when the font has no glyph for the character (the renderer then draws a box).
    virtual bool rasterise(FontStyle style, int pixelSize, char32_t character, GlyphBitmap& out) = 0;
};

} // namespace zq
