/*
 * Encodes a texture's RGBA pixels as PNG bytes in memory with libpng, and puts such bytes on disk
 * through a temporary file and a rename. encodePng checks the options, picks three or four
 * channels, builds a table of row pointers and hands it to encodeRows. The Sink it passes along is
 * shared by the libpng callbacks: onWrite appends output to its buffer, and onError leaves the
 * text there that encodePng turns into an exception. writePng encodes completely before it touches
 * the disk, so a picture that fails to encode leaves an existing file alone.
 */
#include "platform/render/PngWriter.h"

#include "platform/core/ContentFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace zq {

namespace {

// libpng reports errors by longjmp; the encoder below is written C-style, so nothing with a
// destructor lives in its frame across setjmp. Output goes through a callback into a buffer that
// the caller owns.
struct Sink
{
    std::vector<std::uint8_t>* bytes;
    char message[200];
};

void onWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + length);
}

void onFlush(png_structp) {}

void onError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    // Copied before the jump, which abandons the frames the text may live in; anything past 199
    // characters is cut off.
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    // libpng requires that an error handler does not return to it.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Returns false with sink->message set when libpng fails. rows are width * channels bytes each.
bool encodeRows(Sink* sink, png_bytep* rows, int width, int height, int channels, int level, PngOptions::Filter filter)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, onError, onWarning);
    if (!png) {
        std::snprintf(sink->message, sizeof sink->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(sink->message, sizeof sink->message, "out of memory");
        return false;
    }
    // Errors raised in the calls below land here a second time with a nonzero value. png and info
    // are set before this point and not changed until they are destroyed, so their values still
    // hold after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, onWrite, onFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // At -1 libpng keeps its default level.
    if (level >= 0)
        png_set_compression_level(png, level);
    if (filter == PngOptions::Filter::Sub)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    else if (filter == PngOptions::Filter::Up)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool allOpaque(const std::vector<std::uint8_t>& rgba)
{
    // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Texture& picture, const PngOptions& options)
{
    if (picture.empty())
        throw std::invalid_argument("PNG: cannot encode an empty picture");
    if (options.compressionLevel < -1 || options.compressionLevel > 9)
        throw std::invalid_argument("PNG: compression level " + std::to_string(options.compressionLevel) +
                                    " is outside -1..9");
    const std::vector<std::uint8_t>& rgba = picture.pixels();
    const int w = picture.width(), h = picture.height();
    int channels = 4;
    // Rgb drops the alpha even of see-through pixels; Auto drops it only when every pixel has 255,
    // so nothing is lost.
    if (options.channels == PngOptions::Channels::Rgb ||
        (options.channels == PngOptions::Channels::Auto && allOpaque(rgba)))
        channels = 3;

    std::vector<std::uint8_t> rgb;
    const std::uint8_t* base = rgba.data();
    if (channels == 3) {
        rgb.resize(static_cast<std::size_t>(w) * h * 3);
        const std::uint8_t* s = rgba.data();
        std::uint8_t* d = rgb.data();
        for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i, s += 4, d += 3)
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        base = rgb.data();
    }
    // The rows point into rgba or rgb, both of which outlive the encoding. With w = 2 and 3
    // channels, row 1 starts at byte 6. The cast is there for libpng's signature; writing only
    // reads the rows.
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(base + static_cast<std::size_t>(y) * w * channels);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(w) * h); // a typical screen compresses below a byte a pixel
    Sink sink{&bytes, {}};
    if (!encodeRows(&sink, rows.data(), w, h, channels, options.compressionLevel, options.filter))
        throw std::runtime_error(std::string("PNG: ") + sink.message);
    return bytes;
}

void writePng(const Texture& picture, const std::filesystem::path& path, const PngOptions& options)
{
    writePngBytes(encodePng(picture, options), path);
}

void writePngBytes(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path)
{
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        // The inner scope ends the stream's life before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after close, since buffered bytes may only fail to reach the disk when they are
        // flushed there.
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            failContent(path.string(), "cannot write file");
        }
    }
    std::error_code ec;
    // The temporary file sits in the target's directory, so the rename stays within one file
    // system and replaces an old file in one step.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        failContent(path.string(), "cannot write file");
    }
}

} // namespace zq
