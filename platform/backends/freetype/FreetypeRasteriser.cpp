/*
 * Turns characters into 8-bit coverage bitmaps and line metrics through FreeType. Both public
 * calls go through Impl::face(), which opens the fonts on first use, picks the style's face or the
 * regular one, and sets its pixel size before anything is read from it. Lookups change this shared
 * state, so calls on one object must not overlap.
 */
#include "platform/backends/freetype/FreetypeRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zq {

struct FreetypeRasteriser::Impl
{
    std::filesystem::path folder;
    bool loaded = false;
    FT_Library library = nullptr;
    FT_Face faces[4] = {};
    int sizes[4] = {0, 0, 0, 0}; // the pixel size each face is set to now

    // Faces go before the library: FT_Done_FreeType destroys those still open, which would leave
    // their handles dangling.
    ~Impl()
    {
        for (FT_Face f : faces)
            if (f)
                FT_Done_Face(f);
        if (library)
            FT_Done_FreeType(library);
    }

    void load()
    {
        // Set before anything can throw, so a failed load is not tried again; later calls stop at
        // face()'s check on the regular face.
        loaded = true;
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("fonts: FreeType could not start");
        static const char* kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                        "DejaVuSans-BoldOblique.ttf"};
        for (int i = 0; i < 4; ++i) {
            const std::string path = (folder / kFiles[i]).string();
            if (FT_New_Face(library, path.c_str(), 0, &faces[i]) != 0)
                faces[i] = nullptr;
        }
        if (!faces[0])
            throw std::runtime_error("fonts: cannot load " + (folder / kFiles[0]).string() +
                                     " (install fonts-dejavu-core, or set ZQ_FONT_DIR to a folder with it)");
    }

    FT_Face face(FontStyle style, int pixelSize)
    {
        if (!loaded)
            load();
        if (!faces[0])
            throw std::runtime_error("fonts: no regular face could be loaded from " + folder.string());
        const int i = static_cast<int>(style);
        FT_Face f = faces[i] ? faces[i] : faces[0];
        // The size record must belong to the face really used. With no bold face, bold at 24
        // leaves sizes[0] at 24, so the next regular call at 16 sets the size again.
        int& current = faces[i] ? sizes[i] : sizes[0];
        if (current != pixelSize) {
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
            current = pixelSize;
        }
        return f;
    }
};

FreetypeRasteriser::FreetypeRasteriser(std::filesystem::path folder) : impl_(std::make_unique<Impl>())
{
    if (folder.empty()) {
        const char* env = std::getenv("ZQ_FONT_DIR");
        folder = env && *env ? std::filesystem::path(env) : std::filesystem::path(kDefaultFontFolder);
    }
    impl_->folder = std::move(folder);
}

FreetypeRasteriser::~FreetypeRasteriser() = default;

FontMetrics FreetypeRasteriser::metrics(FontStyle style, int pixelSize)
{
    FT_Face f = impl_->face(style, pixelSize);
    const FT_Size_Metrics& m = f->size->metrics;
    // FreeType counts in 64ths of a pixel: 960 becomes 15. Its descender is negative below the
    // baseline, so the sign is turned.
    return {m.ascender / 64.0f, -m.descender / 64.0f, m.height / 64.0f};
}

bool FreetypeRasteriser::rasterise(FontStyle style, int pixelSize, char32_t ch, GlyphBitmap& out)
{
    FT_Face f = impl_->face(style, pixelSize);
    const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(ch));
    // Index 0 means the font has no glyph for the character; out is left untouched.
    if (index == 0)
        return false;
    if (FT_Load_Glyph(f, index, FT_LOAD_TARGET_LIGHT) != 0 || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_GlyphSlot g = f->glyph;
    const FT_Bitmap& b = g->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.advance = g->advance.x / 64.0f;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // Source rows are pitch bytes apart, which can exceed the width, so they are packed tightly
    // here. A space has no pixels but still succeeds with its advance.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = b.buffer[y * b.pitch + x];
    return true;
}

std::shared_ptr<GlyphRasteriser> makeFreetypeRasteriser() { return std::make_shared<FreetypeRasteriser>(); }

} // namespace zq
