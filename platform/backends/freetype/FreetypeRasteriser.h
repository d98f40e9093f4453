#pragma once

#include "platform/render/GlyphRasteriser.h"

#include <filesystem>
#include <memory>

namespace zq {

// Glyphs from TrueType fonts through FreeType: the DejaVu Sans faces (regular, bold, oblique,
// bold oblique), anti-aliased, with light hinting.
class FreetypeRasteriser : public GlyphRasteriser
{
public:
    // Where Debian's fonts-dejavu-core puts the faces.
    static constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";

    // The four faces come from the folder (the ZQ_FONT_DIR environment variable, when set, names
    // another one), loaded on the first glyph asked for, so a run that draws no text never
    // opens them. A missing bold or oblique face falls back to the regular one; a missing
    // regular face makes every call throw std::runtime_error naming the file.
    explicit FreetypeRasteriser(std::filesystem::path fontFolder = {});
    ~FreetypeRasteriser() override;

    FontMetrics metrics(FontStyle style, int pixelSize) override;
    bool rasterise(FontStyle style, int pixelSize, char32_t character, GlyphBitmap& out) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The host's rasteriser: FreeType with the default fonts.
std::shared_ptr<GlyphRasteriser> makeFreetypeRasteriser();

} // namespace zq
