/*
 * Checks how pictures are decoded, saved, averaged, resized and cut into sprites, with most input
 * built in memory rather than read from sample files. A synthetic gradient is encoded to PNG or
 * JPEG bytes, and the tests either compare the decoded pixels with the gradient or damage the
 * bytes first. Decoding happens in two steps: the header is read when a texture is made from
 * bytes, the pixels when they are first asked for. Many tests therefore check decoded() before and
 * after a read, and the damage tests record which of the two steps reports the fault.
 */
#include "platform/core/ContentError.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include <jpeglib.h>
#include <png.h>

using zq::Texture;

namespace {

namespace fs = std::filesystem;

struct TempDir
{
    fs::path path;
    TempDir()
    {
        std::random_device rd;
        // Two random numbers go into the name, so that tests running at the same time are very
        // unlikely to share a directory and delete each other's files.
        path = fs::temp_directory_path() / ("zq-texture-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir()
    {
        // The overload taking an error code is needed here: an exception leaving a destructor
        // would end the whole test program, while a directory that can't be removed is harmless.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::uint8_t> readBytes(const fs::path& p)
{
    // Without binary mode some platforms translate line endings, which would corrupt the picture
    // bytes.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture where every channel varies, so swapped channels or rows show up.
Texture gradient(int w, int h)
{
    // Both sides must be at least 2, since w - 1 and h - 1 are divisors. Blue and alpha wrap
    // around in large pictures, but not at the sizes used here: at 24 x 16 blue runs from 68 to
    // 220 and alpha from 255 down to 186.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {std::uint8_t(x * 255 / (w - 1)), std::uint8_t(y * 255 / (h - 1)),
                                 std::uint8_t(128 + (x - y) * 4), std::uint8_t(255 - x * 3)});
    return Texture("gradient", w, h, std::move(px));
}

std::vector<std::uint8_t> pngBytes(const Texture& t)
{
    TempDir dir;
    t.savePng(dir.path / "t.png");
    // The bytes are in the returned vector before the directory is removed, because locals are
    // destroyed after the return value is built.
    return readBytes(dir.path / "t.png");
}

// Written with libjpeg directly, as a camera or editor would, not through our own code.
std::vector<std::uint8_t> jpegBytes(const Texture& t, bool gray, bool progressive = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler must be in place before the compressor is created, as creation itself may
    // report through it. The standard handler exits the process on a fatal error, so a wrong setup
    // here stops the run instead of failing one test.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // A null buffer makes libjpeg allocate its own and grow it as needed. The pointer and size are
    // final only after jpeg_finish_compress, and the caller has to free the buffer.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = static_cast<JDIMENSION>(t.width());
    c.image_height = static_cast<JDIMENSION>(t.height());
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality and progression
    // come afterwards, because this call would overwrite them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // Sized for three bytes a pixel; a grey row uses just the first third of it.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(t.width()) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < t.width(); ++x) {
            auto p = t.pixel(x, static_cast<int>(c.next_scanline));
            // Green alone serves as the grey level, so a test can compare a grey result with the
            // original's green. Alpha is dropped in both forms.
            if (gray)
                row[x] = p.g;
            else
                row[x * 3] = p.r, row[x * 3 + 1] = p.g, row[x * 3 + 2] = p.b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> out(buf, buf + size);
    // Destroying the compressor doesn't release the memory destination's buffer.
    std::free(buf);
    return out;
}

// Where a damaged file is found out: at "load" (its header), at the first "read" of its pixels,
// or "" when it decodes after all.
struct Failure
{
    std::string stage;
    std::string message;
};

Failure failure(const std::vector<std::uint8_t>& bytes, const std::string& file = "bad.png")
{
    std::optional<Texture> t;
    try {
        t = Texture::decode(bytes, file);
    } catch (const zq::ContentError& e) {
        EXPECT_EQ(e.problems().at(0).pos.file, file);
        return {"load", e.problems().at(0).message};
    }
    // A texture that got past its header must not have touched its pixels yet; otherwise the two
    // stages could not be told apart.
    EXPECT_FALSE(t->decoded());
    try {
        t->pixels();
    } catch (const zq::ContentError& e) {
        EXPECT_EQ(e.problems().at(0).pos.file, file);
        // A failed read must leave the texture undecoded, not holding partial pixels.
        EXPECT_FALSE(t->decoded());
        return {"read", e.problems().at(0).message};
    }
    // The empty stage equals neither "load" nor "read", so a damaged file that decodes fails its
    // case, and the text shows why.
    return {"", "<decoded>"};
}

// The offset of the first byte of the PNG's image data.
std::size_t idatData(const std::vector<std::uint8_t>& png)
{
    // A PNG chunk is a four-byte length, a four-byte type, the data and a CRC. The search covers
    // the four letters without the string's closing zero, and adding 4 steps over them to the
    // data.
    const char tag[] = "IDAT";
    auto it = std::search(png.begin(), png.end(), tag, tag + 4);
    EXPECT_NE(it, png.end());
    return static_cast<std::size_t>(it - png.begin()) + 4;
}

// The CRC that PNG chunks carry, worked out bit by bit. 0u - (c & 1u) is all ones when the low bit
// is set and zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void put32be(std::uint8_t* p, std::uint32_t v)
{
    // PNG stores numbers with the highest byte first: 100000 is 0x000186a0 and becomes 00 01 86
    // a0.
    p[0] = std::uint8_t(v >> 24), p[1] = std::uint8_t(v >> 16), p[2] = std::uint8_t(v >> 8), p[3] = std::uint8_t(v);
}

} // namespace

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndNamesAfterStem)
{
    TempDir dir;
    const Texture original = gradient(7, 5);
    original.savePng(dir.path / "door sign.png");

    const Texture back = Texture::load(dir.path / "door sign.png");
    EXPECT_EQ(back.name(), "door sign");
    EXPECT_EQ(back.width(), 7);
    EXPECT_EQ(back.height(), 5);
    EXPECT_EQ(back.pixels(), original.pixels());
}

TEST(TextureTest, GrayPngFromAnotherWriterComesBackAsOpaqueRgba)
{
    png_image img;
    // libpng's simplified interface expects the fields that aren't set below to be zero.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = 3;
    img.height = 2;
    img.format = PNG_FORMAT_GRAY;
    const std::uint8_t gray[6] = {0, 100, 200, 255, 50, 7};
    png_alloc_size_t size = 0;
    // With no memory to write to, this call only reports the size needed; the second call does the
    // writing. A row stride of 0 means rows are tightly packed.
    ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, gray, 0, nullptr));
    std::vector<std::uint8_t> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&img, bytes.data(), &size, 0, gray, 0, nullptr));

    const Texture t = Texture::decode(bytes, "gray.png");
    ASSERT_EQ(t.width(), 3);
    // Pixel (1, 0) is gray[1], and pixel (2, 1) is gray[1 * 3 + 2], the last value.
    EXPECT_EQ(t.pixel(1, 0), (Texture::Pixel{100, 100, 100, 255}));
    EXPECT_EQ(t.pixel(2, 1), (Texture::Pixel{7, 7, 7, 255}));
}

TEST(TextureTest, JpegReadsBackWithinTolerance)
{
    const Texture original = gradient(24, 16);
    struct Case
    {
        const char* what;
        bool gray;
        bool progressive;
    };
    for (const Case& c : {Case{"colour", false, false}, Case{"grey", true, false}, Case{"progressive", false, true}}) {
        SCOPED_TRACE(c.what);
        const Texture t = Texture::decode(jpegBytes(original, c.gray, c.progressive), "photo.jpg");
        EXPECT_EQ(t.name(), "photo");
        ASSERT_EQ(t.width(), 24);
        ASSERT_EQ(t.height(), 16);
        int worst = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                const auto want = original.pixel(x, y);
                const auto got = t.pixel(x, y);
                // The gradient's alpha varies but JPEG can't store it, so the decoder has to
                // supply full opacity.
                EXPECT_EQ(got.a, 255);
                for (auto [w, g] : {std::pair{c.gray ? want.g : want.r, got.r}, std::pair{want.g, got.g},
                                    std::pair{c.gray ? want.g : want.b, got.b}})
                    worst = std::max(worst, std::abs(int(w) - int(g)));
            }
        }
        // JPEG is lossy, so the largest difference in any colour channel of any pixel is bounded
        // instead of asking for equality.
        EXPECT_LE(worst, 12);
    }
}

TEST(TextureTest, BadFilesAreContentErrors)
{
    const std::vector<std::uint8_t> png = pngBytes(gradient(8, 8));
    const std::vector<std::uint8_t> jpeg = jpegBytes(gradient(16, 16), false);

    std::vector<std::uint8_t> hugePng = png; // IHDR claims 100000 x 100000, CRC fixed up
    // After the 8-byte signature and the 4-byte length, the header chunk's type is at 12, the
    // width at 16, the height at 20 and the CRC at 29. The CRC covers type and data, 4 + 13 = 17
    // bytes. With it correct, the size limit is what must refuse the file.
    put32be(hugePng.data() + 16, 100000);
    put32be(hugePng.data() + 20, 100000);
    put32be(hugePng.data() + 29, crc32(hugePng.data() + 12, 17));

    std::vector<std::uint8_t> badCrc = png;
    // Byte 20 belongs to the height. The stored CRC is left alone and so no longer matches.
    badCrc[20] ^= 0x01;

    std::vector<std::uint8_t> badData = png; // compressed pixels garbled, CRC fixed up
    const std::size_t data = idatData(png);
    // The chunk's length sits in the four bytes before its type, hence 8 to 5 bytes before the
    // data.
    const std::uint32_t dataLength = std::uint32_t(png[data - 8]) << 24 | std::uint32_t(png[data - 7]) << 16 |
                                     std::uint32_t(png[data - 6]) << 8 | png[data - 5];
    // The first two bytes, the zlib header, are kept so that the damage lies in the compressed
    // stream itself.
    for (std::size_t i = data + 2; i < data + dataLength; ++i)
        badData[i] = std::uint8_t(0x5a ^ i);
    put32be(badData.data() + data + dataLength, crc32(badData.data() + data - 4, dataLength + 4));

    const std::uint8_t sos[] = {0xff, 0xda}; // start of scan: the tables come before it
    const std::size_t scan = static_cast<std::size_t>(std::search(jpeg.begin(), jpeg.end(), sos, sos + 2) - jpeg.begin());
    // Makes sure the cut at scan + 40 below falls inside the file. It also fails if no marker was
    // found, since scan would then equal the file's size.
    ASSERT_LT(scan + 60, jpeg.size());

    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* stage;   // a fault in the header is found at load, one in the data on first read
        const char* message; // substring
    };
    // Two iterators in braces copy that range, so those cases are the file's first bytes up to the
    // second iterator. The cut at data - 2, for example, ends halfway through the letters IDAT.
    const Case cases[] = {
        {"empty", {}, "load", "not a PNG, JPEG or GIF picture"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "load", "not a PNG, JPEG or GIF picture"},
        {"gif cut in the screen descriptor", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "load", "GIF:"},
        {"png signature only", {png.begin(), png.begin() + 8}, "load", "PNG:"},
        {"png huge size", hugePng, "load", "outside 1..8192"},
        {"png bad header crc", badCrc, "load", "PNG:"},
        {"png cut in a chunk header", {png.begin(), png.begin() + data - 2}, "load", "PNG:"},
        {"png cut in the data", {png.begin(), png.begin() + data + 10}, "read", "PNG:"},
        {"png garbled data", badData, "read", "PNG:"},
        {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}, "load", "JPEG:"},
        {"jpeg marker then garbage", {0xff, 0xd8, 0xff, 0x00, 0x12, 0x34}, "load", "JPEG:"},
        {"jpeg cut in the tables", {jpeg.begin(), jpeg.begin() + scan - 20}, "load", "truncated JPEG data"},
        {"jpeg cut in the scan", {jpeg.begin(), jpeg.begin() + scan + 40}, "read", "truncated JPEG data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Failure f = failure(c.bytes);
        EXPECT_EQ(f.stage, c.stage) << f.message;
        EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
    }
}

TEST(TextureTest, DamagedDataFailsEveryReadAndVerify)
{
    std::vector<std::uint8_t> png = pngBytes(gradient(8, 8));
    // The header stays whole and ten bytes of compressed data remain, so decode succeeds and the
    // width is known, but the pixels can't be completed.
    png.resize(idatData(png) + 10);
    const Texture t = Texture::decode(png, "half.png");
    EXPECT_EQ(t.width(), 8);
    EXPECT_THROW(t.verify(), zq::ContentError);
    EXPECT_THROW(t.pixels(), zq::ContentError);
    EXPECT_THROW(t.pixel(0, 0), zq::ContentError);
    EXPECT_THROW(t.averageColor(), zq::ContentError);
    EXPECT_FALSE(t.decoded());

    // verify() alone finds it too, on a texture never read.
    EXPECT_THROW(Texture::decode(png, "half.png").verify(), zq::ContentError);
}

TEST(TextureTest, FilePicturesDecodeOnFirstReadOnce)
{
    const Texture original = gradient(9, 6);
    EXPECT_TRUE(original.decoded());
    EXPECT_TRUE(Texture().decoded());

    TempDir dir;
    const std::vector<std::uint8_t> png = pngBytes(original);
    const Texture t = Texture::decode(png, "lazy.png");
    EXPECT_EQ(t.width(), 9);
    EXPECT_EQ(t.height(), 6);
    EXPECT_FALSE(t.decoded());
    t.verify();
    EXPECT_FALSE(t.decoded()); // verified pixels are dropped again
    // Copied before the first read, so the checks below show that copies share the decoding still
    // to come, not just pixels already there.
    const Texture copy = t;
    const std::vector<std::uint8_t>& first = t.pixels();
    EXPECT_TRUE(t.decoded());
    EXPECT_TRUE(copy.decoded()); // shared, not decoded again
    // Equal addresses prove there is one buffer; equal contents would also pass if each copy
    // decoded its own.
    EXPECT_EQ(&copy.pixels(), &first);
    EXPECT_EQ(&t.pixels(), &first);
    EXPECT_EQ(first, original.pixels());
    t.verify();

    // Each reader decodes a picture that was never read.
    using Reader = std::function<void(const Texture&)>;
    const std::pair<const char*, Reader> readers[] = {
        {"pixel", [&](const Texture& x) { EXPECT_EQ(x.pixel(8, 5), original.pixel(8, 5)); }},
        {"averageColor", [&](const Texture& x) { EXPECT_EQ(x.averageColor(), original.averageColor()); }},
        {"resized", [&](const Texture& x) { EXPECT_EQ(x.resized(4, 3).pixels(), original.resized(4, 3).pixels()); }},
        {"savePng",
         [&](const Texture& x) {
             x.savePng(dir.path / "again.png");
             EXPECT_EQ(Texture::load(dir.path / "again.png").pixels(), original.pixels());
         }},
    };
    for (const auto& [what, read] : readers) {
        SCOPED_TRACE(what);
        // Each reader needs a new texture, because an earlier read would have left the pixels
        // decoded and hidden a reader that doesn't decode by itself.
        const Texture fresh = Texture::decode(png, "lazy.png");
        read(fresh);
        EXPECT_TRUE(fresh.decoded());
    }
}

TEST(TextureTest, MissingFileNamesIt)
{
    TempDir dir;
    try {
        Texture::load(dir.path / "nowhere.png");
        FAIL() << "loaded a missing file";
    } catch (const zq::ContentError& e) {
        // The error carries the full path as given, not just the file name.
        EXPECT_EQ(e.problems().at(0).pos.file, (dir.path / "nowhere.png").string());
        EXPECT_EQ(e.problems().at(0).message, "file not found");
    }
}

// Damaged files of every length and with random bytes flipped must fail cleanly, never crash
// or hang (run under the sanitizer build for full effect).
TEST(TextureTest, TruncatedAndGarbledFilesNeverCrash)
{
    const std::vector<std::vector<std::uint8_t>> sources = {pngBytes(gradient(12, 9)),
                                                            jpegBytes(gradient(16, 16), false),
                                                            jpegBytes(gradient(16, 16), false, true)};
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int failures = 0;
    for (const auto& src : sources) {
        // Starts with the empty file and cuts at every seventh length.
        for (std::size_t len = 0; len < src.size(); len += 7) {
            try {
                const Texture t = Texture::decode(std::vector<std::uint8_t>(src.begin(), src.begin() + len), "cut");
                // Damage may go unnoticed by the decoder, so success is accepted if the buffer
                // fits the stated size. Any exception other than ContentError escapes and fails
                // the test.
                EXPECT_EQ(t.pixels().size(), std::size_t(t.width()) * t.height() * 4);
            } catch (const zq::ContentError&) {
                ++failures;
            }
        }
        for (int round = 0; round < 150; ++round) {
            std::vector<std::uint8_t> bytes = src;
            const int flips = 1 + static_cast<int>(rng() % 8);
            // The first two bytes are never touched, so a JPEG keeps its opening marker. A
            // position may be drawn twice or get its old value back, so fewer bytes than flips may
            // change.
            for (int i = 0; i < flips; ++i)
                bytes[2 + rng() % (bytes.size() - 2)] = static_cast<std::uint8_t>(rng());
            try {
                const Texture t = Texture::decode(bytes, "garbled");
                EXPECT_EQ(t.pixels().size(), std::size_t(t.width()) * t.height() * 4);
            } catch (const zq::ContentError&) {
                ++failures;
            }
        }
    }
    EXPECT_GT(failures, 0);
}

TEST(TextureTest, ConstructorChecksBufferSize)
{
    // 2 x 2 pixels of four bytes need 16, so this is one short. In the next line the buffer does
    // match 0 x 0, so the size itself must be refused.
    EXPECT_THROW(Texture("x", 2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Texture("x", 0, 0, {}), std::invalid_argument);
}

TEST(TextureTest, AverageColorRounds)
{
    // Two red pixels, one blue, one transparent black.
    const Texture t("t", 2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0});
    // Red is 510 / 4 = 127.5, rounded up to 128; blue is 63.75 and gives 64; alpha is 765 / 4 =
    // 191.25 and gives 191. Colours aren't weighted by alpha: the transparent pixel counts as a
    // full quarter, or red would be 170.
    EXPECT_EQ(t.averageColor(), (Texture::Pixel{128, 0, 64, 191}));
}

TEST(TextureTest, ResizedUsesAreaWeights)
{
    // Downscale by two: each output pixel is the mean of a 2x2 block.
    std::vector<std::uint8_t> px;
    // The values run row by row, so the top left block is 0, 40, 80, 120 and the bottom right one
    // is all 10.
    for (int v : {0, 40, 100, 200, 80, 120, 0, 4, 10, 10, 10, 10, 10, 10, 10, 10})
        px.insert(px.end(), {std::uint8_t(v), std::uint8_t(255 - v), 0, 255});
    const Texture four("four", 4, 4, px);
    const Texture two = four.resized(2, 2);
    EXPECT_EQ(two.name(), "four");
    EXPECT_EQ(two.pixel(0, 0).r, 60);  // (0 + 40 + 80 + 120) / 4
    EXPECT_EQ(two.pixel(1, 0).r, 76);  // (100 + 200 + 0 + 4) / 4
    EXPECT_EQ(two.pixel(0, 0).g, 195); // channels independent
    EXPECT_EQ(two.pixel(1, 1).r, 10);

    // Three to two: output 0 covers source 0 fully and half of source 1.
    const Texture row("row", 3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255});
    const Texture narrow = row.resized(2, 1);
    EXPECT_EQ(narrow.pixel(0, 0).r, 30);  // (0 + 45) / 1.5
    EXPECT_EQ(narrow.pixel(1, 0).r, 150); // (45 + 180) / 1.5

    // Upscaling repeats pixels.
    const Texture big = row.resized(6, 2);
    // Each source column fills two output columns: 2 and 3 come from column 1, and 5 from column
    // 2.
    EXPECT_EQ(big.pixel(2, 1).r, 90);
    EXPECT_EQ(big.pixel(3, 0).r, 90);
    EXPECT_EQ(big.pixel(5, 1).r, 180);

    EXPECT_THROW(row.resized(0, 1), std::invalid_argument);
}

TEST(TextureTest, SpriteRectMustLieInsideTexture)
{
    auto sheet = std::make_shared<const Texture>(gradient(8, 4));
    const zq::Sprite whole(sheet);
    EXPECT_EQ(whole.name(), "gradient");
    EXPECT_EQ(whole.rect(), (zq::PixelRect{0, 0, 8, 4}));

    // 4 + 4 = 8 just reaches the right edge, which is allowed.
    const zq::Sprite icon("icon", sheet, {4, 0, 4, 4});
    EXPECT_EQ(icon.texture(), sheet);
    EXPECT_EQ(icon.width(), 4);

    // In turn: 5 + 4 passes the width of 8, 1 + 4 passes the height of 4, x is negative, the width
    // is zero, and 1 + 0x7fffffff doesn't fit a signed 32-bit integer, so a plain sum could wrap
    // and seem to lie inside.
    for (zq::PixelRect bad : {zq::PixelRect{5, 0, 4, 4}, zq::PixelRect{0, 1, 8, 4}, zq::PixelRect{-1, 0, 2, 2},
                              zq::PixelRect{0, 0, 0, 2}, zq::PixelRect{1, 0, 0x7fffffff, 1}})
        EXPECT_THROW(zq::Sprite("bad", sheet, bad), std::invalid_argument);
    EXPECT_THROW(zq::Sprite(nullptr), std::invalid_argument);
}
