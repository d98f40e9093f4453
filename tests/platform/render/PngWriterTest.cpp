/*
 * Encodes a small generated picture as PNG, decodes it again and compares the pixels. The first
 * two tests stay in memory and vary channels, compression and filter; the last goes through files
 * in a temporary directory of its own, which it removes at the end. That test also checks the
 * errors: a failed write must name the file, and an empty picture or a compression level out of
 * range must be refused.
 */
#include "platform/core/ContentError.h"
#include "platform/render/PngWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace zq;

namespace {

// A picture with edges, gradients and (optionally) see-through pixels, like a screen.
Texture testPicture(bool alpha)
{
    const int w = 37, h = 23;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // The fixed seed gives the same noise in blue on each call, so pictures made with and without
    // alpha differ in alpha alone.
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>(rng());
            // The sum reaches (36 + 22) * 5 = 290, which wraps to 34 in a byte, so alpha has a
            // sharp edge as well as a slope.
            p[3] = alpha ? static_cast<std::uint8_t>((x + y) * 5) : 255;
        }
    return Texture("t", w, h, std::move(px));
}

TEST(PngWriterTest, EveryVariantDecodesToTheSamePixels)
{
    struct Case
    {
        const char* name;
        bool alpha;
        PngOptions options;
        int colorTypeByte; // byte 25 of the file: 2 RGB, 6 RGBA
    };
    const Case cases[] = {
        {"fast, opaque: written as RGB", false, {}, 2},
        {"fast, see-through: RGBA", true, {}, 6},
        {"libpng defaults, opaque", false, PngOptions::libpngDefaults(), 2},
        {"forced RGBA", false, {PngOptions::Channels::Rgba, 1, PngOptions::Filter::Up}, 6},
        {"SUB filter", true, {PngOptions::Channels::Auto, 1, PngOptions::Filter::Sub}, 6},
        {"no compression", true, {PngOptions::Channels::Auto, 0, PngOptions::Filter::Up}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture in = testPicture(c.alpha);
        std::vector<std::uint8_t> bytes = encodePng(in, c.options);
        // A PNG starts with 8 bytes of signature and a 25 byte IHDR chunk, 33 in all, so byte 25
        // can be read once this holds.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes[25], c.colorTypeByte);
        Texture out = Texture::decode(bytes, "x.png");
        ASSERT_EQ(out.width(), in.width());
        ASSERT_EQ(out.height(), in.height());
        EXPECT_EQ(out.pixels(), in.pixels());
    }
}

TEST(PngWriterTest, RgbDropsAlpha)
{
    Texture in = testPicture(true);
    Texture out = Texture::decode(encodePng(in, {PngOptions::Channels::Rgb, 1, PngOptions::Filter::Up}), "x.png");
    // The source alpha here is (3 + 4) * 5 = 35; an RGB file stores none, so decoding gives 255.
    EXPECT_EQ(out.pixel(3, 4).a, 255);
    EXPECT_EQ(out.pixel(3, 4).r, in.pixel(3, 4).r);
}

TEST(PngWriterTest, FileIsReplacedWholeAndErrorsNameIt)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zq-png-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    Texture in = testPicture(false);
    writePng(in, dir / "a.png");
    writePng(in, dir / "a.png"); // over an existing file
    EXPECT_EQ(Texture::load(dir / "a.png").pixels(), in.pixels());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temporary left
    try {
        writePng(in, dir / "missing" / "b.png");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("b.png"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);

    EXPECT_THROW(encodePng(Texture{}), std::invalid_argument);
    // Compression levels end at 9, so 10 is the first one too high.
    EXPECT_THROW(encodePng(in, {PngOptions::Channels::Auto, 10, PngOptions::Filter::Up}), std::invalid_argument);
}

} // namespace
