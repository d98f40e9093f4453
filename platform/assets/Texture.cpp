/*
 * Holds RGBA pictures, either given as pixels or decoded on demand from PNG, JPEG or GIF bytes.
 * decode picks the format by the leading bytes, reads just the size and keeps a copy of the file;
 * the first call that needs pixels decodes it under a mutex in Encoded, drops the copy and
 * publishes the result through an atomic flag. The format readers share one contract: with a null
 * output they stop after the size, otherwise they fill width * height * 4 bytes, and they report
 * bad content through failContent. Saving, averaging and resizing work on the buffer that pixels
 * returns.
 */
#include "platform/assets/Texture.h"

#include "platform/core/ContentFile.h"
#include "platform/core/ContentError.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>
#include <gif_lib.h>
#include <png.h>

namespace zq {

namespace {

// Takes long long so that the unsigned sizes of libpng and libjpeg arrive unchanged instead of
// wrapping to negative.
bool sideOk(long long side)
{
    return side >= 1 && side <= Texture::kMaxSide;
}

std::string sizeMessage(long long w, long long h)
{
    return "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
           std::to_string(Texture::kMaxSide) + " per side";
}

// ---- PNG, through libpng's simplified API, which reports errors without longjmp into our code.

// Reads the chunks before the image data (signature, IHDR with its CRC, palette): enough to
// know the size and that the file is a PNG libpng accepts. With out, also decodes the pixels.
void readPng(std::span<const std::uint8_t> bytes, const std::string& file, int& width, int& height,
             std::vector<std::uint8_t>* out)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        std::string msg = img.message;
        png_image_free(&img);
        failContent(file, "PNG: " + msg);
    }
    // Checked before the pixel buffer is allocated, so a tiny file that claims an enormous size
    // costs no such memory. failContent throws, so img has to be freed first.
    if (!sideOk(img.width) || !sideOk(img.height)) {
        png_image_free(&img);
        failContent(file, "PNG: " + sizeMessage(img.width, img.height));
    }
    width = static_cast<int>(img.width);
    height = static_cast<int>(img.height);
    if (!out) {
        png_image_free(&img);
        return;
    }
    img.format = PNG_FORMAT_RGBA;
    out->assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out->data(), 0, nullptr)) {
        std::string msg = img.message;
        png_image_free(&img);
        out->clear();
        failContent(file, "PNG: " + msg);
    }
    png_image_free(&img);
}

// ---- JPEG. libjpeg reports fatal errors by a callback that must not return, so the decoder
// below is written C-style: nothing with a destructor lives in its frame across setjmp.

// A progressive file may hold any number of scans, each costing a pass over the whole
// picture; real encoders use a dozen or so.
constexpr int kMaxJpegScans = 500;

struct JpegErrorManager
{
    // Must stay the first member: libjpeg hands back a pointer to pub, and the callbacks cast it
    // to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg calls this on a fatal error and does not expect it to return. It formats the text into
// err->message while cinfo is still intact, then jumps to the setjmp in readJpegInto.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Most warnings concern recoverable damage and are ignored like other viewers do, but a
    // file that ends early would otherwise come back silently padded with grey.
    if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "truncated JPEG data");
        std::longjmp(err->jump, 1);
    }
}

// The default prints to stderr; here the text reaches the caller through err->message instead.
void jpegOutputMessage(j_common_ptr) {}

// libjpeg calls this monitor repeatedly while it works, which makes it the place to stop a file in
// the middle of a long decode. Scan number 500 still passes, 501 jumps out.
void jpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

// Reads the markers up to the first scan (frame header and tables); with out, also decodes the
// pixels. Returns false with message filled in on failure.
bool readJpegInto(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out, int& width,
                  int& height, char (&message)[JMSG_LENGTH_MAX])
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = jpegProgress;

    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.emit_message = jpegEmitMessage;
    err.pub.output_message = jpegOutputMessage;
    err.message[0] = '\0';

    // setjmp returns 0 on the way in and 1 when a callback jumps back, so this block is the shared
    // exit for libjpeg errors. It has to be armed before the first call that can fail, and it
    // copies the text out because err dies with this frame.
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, sizeof message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Creating the decompressor clears most of the struct, so progress can only be set afterwards,
    // while err has to be set before.
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!sideOk(cinfo.image_width) || !sideOk(cinfo.image_height)) {
        std::snprintf(message, sizeof message, "%s",
                      sizeMessage(cinfo.image_width, cinfo.image_height).c_str());
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!out) {
        width = static_cast<int>(cinfo.image_width);
        height = static_cast<int>(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // Four bytes per pixel with opaque alpha, the same layout the PNG and GIF readers produce. It
    // must come after jpeg_read_header, which sets the defaults, and before jpeg_start_decompress,
    // which acts on them.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        std::snprintf(message, sizeof message, "unexpected output of %d components", cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    // Caught here so that cinfo gets destroyed; an exception leaving this frame would skip that
    // cleanup.
    try {
        out->assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        std::snprintf(message, sizeof message, "out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->data() + static_cast<std::size_t>(cinfo.output_scanline) * width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

void readJpeg(std::span<const std::uint8_t> bytes, const std::string& file, int& width, int& height,
              std::vector<std::uint8_t>* out)
{
    char message[JMSG_LENGTH_MAX] = {};
    if (!readJpegInto(bytes.data(), bytes.size(), out, width, height, message)) {
        if (out)
            out->clear();
        failContent(file, std::string("JPEG: ") + message);
    }
}

// ---- GIF, through giflib, reading records only up to the first image: that is the picture
// (an animation shows its first frame). Errors come back as codes.

struct GifMemory
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

int gifRead(GifFileType* g, GifByteType* buf, int n)
{
    auto* m = static_cast<GifMemory*>(g->UserData);
    // m->at never exceeds m->size, so the subtraction cannot wrap, and a negative n counts as 0
    // instead of becoming a huge size. At the end of the data this returns 0, which giflib sees as
    // a failed read.
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), m->size - m->at);
    std::memcpy(buf, m->data + m->at, k);
    m->at += k;
    return static_cast<int>(k);
}

void readGif(std::span<const std::uint8_t> bytes, const std::string& file, int& width, int& height,
             std::vector<std::uint8_t>* out)
{
    GifMemory mem{bytes.data(), bytes.size()};
    int err = 0;
    GifFileType* g = DGifOpen(&mem, gifRead, &err);
    if (!g)
        failContent(file, std::string("GIF: ") + GifErrorString(err));
    // Closes the file on each way out from here on, including the exceptions that fail throws.
    struct Closer
    {
        GifFileType* g;
        ~Closer() { DGifCloseFile(g, nullptr); }
    } closer{g};
    auto fail = [&](const std::string& what) {
        failContent(file, "GIF: " + what + (g->Error ? std::string(": ") + GifErrorString(g->Error) : ""));
    };
    // The picture has the size of the logical screen, not of the first frame, which may be smaller
    // and is placed on it below.
    if (!sideOk(g->SWidth) || !sideOk(g->SHeight))
        failContent(file, "GIF: " + sizeMessage(g->SWidth, g->SHeight));
    width = g->SWidth;
    height = g->SHeight;
    if (!out)
        return;

    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (true) {
        if (DGifGetRecordType(g, &type) == GIF_ERROR)
            fail("damaged data");
        if (type == TERMINATE_RECORD_TYPE)
            fail("no image in the file");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(g, &code, &ext) == GIF_ERROR)
                fail("damaged extension");
            // ext[0] is the block length. Bit 0 of the flags in ext[1] says whether ext[4] names a
            // transparent index; a later block replaces an earlier one, so a clear bit resets it
            // to -1.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                transparent = (ext[1] & 1) ? ext[4] : -1;
            // The remaining sub-blocks must be consumed, or the next record read would start in
            // the middle of this extension.
            while (ext)
                if (DGifGetExtensionNext(g, &ext) == GIF_ERROR)
                    fail("damaged extension");
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
    }
    if (DGifGetImageDesc(g) == GIF_ERROR)
        fail("damaged image header");
    const GifImageDesc& d = g->Image;
    if (!sideOk(d.Width) || !sideOk(d.Height) || d.Left < 0 || d.Top < 0)
        fail("frame " + sizeMessage(d.Width, d.Height));
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
    if (!map)
        fail("no colour table");

    std::vector<GifPixelType> indices(static_cast<std::size_t>(d.Width) * d.Height);
    auto readRow = [&](int row) {
        if (DGifGetLine(g, indices.data() + static_cast<std::size_t>(row) * d.Width, d.Width) == GIF_ERROR)
            fail("damaged image data");
    };
    if (d.Interlace) {
        // Interlaced rows come in four passes. For a height of 10 they arrive as 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9.
        static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < d.Height; row += step[pass])
                readRow(row);
    } else {
        for (int row = 0; row < d.Height; ++row)
            readRow(row);
    }

    out->assign(static_cast<std::size_t>(width) * height * 4, 0); // outside the frame: transparent
    // Parts of the frame beyond the screen are cut off: Left 90 with Width 20 on a screen 100 wide
    // draws only x 0 to 9.
    for (int y = 0; y < d.Height && d.Top + y < height; ++y)
        for (int x = 0; x < d.Width && d.Left + x < width; ++x) {
            const int i = indices[static_cast<std::size_t>(y) * d.Width + x];
            // Skipped pixels keep the zeros from assign and so stay fully transparent. The second
            // test stops an index beyond the colour table from reading past its end.
            if (i == transparent || i >= map->ColorCount)
                continue;
            std::uint8_t* p = out->data() + (static_cast<std::size_t>(d.Top + y) * width + d.Left + x) * 4;
            p[0] = map->Colors[i].Red;
            p[1] = map->Colors[i].Green;
            p[2] = map->Colors[i].Blue;
            p[3] = 255;
        }
}

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic)
{
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Exact area weights: output index i covers [i*srcN, (i+1)*srcN) and source index j covers
// [j*dstN, (j+1)*dstN), both in units of 1/dstN source pixels, so every weight is an integer
// and the weights of one output sum to srcN.
struct Tap
{
    int index;
    std::int64_t weight;
};

// Lists for each output position the source positions it covers and by how much. With srcN 3 and
// dstN 2, output 0 covers [0, 3) and takes source 0 with weight 2 and source 1 with weight 1;
// output 1 takes source 1 with weight 1 and source 2 with weight 2. When enlarging, an output may
// lie inside a single source: srcN 2 and dstN 4 give output 1 just source 0, with weight 2.
std::vector<std::vector<Tap>> boxTaps(int srcN, int dstN)
{
    std::vector<std::vector<Tap>> taps(dstN);
    for (int i = 0; i < dstN; ++i) {
        const std::int64_t start = std::int64_t(i) * srcN, end = std::int64_t(i + 1) * srcN;
        for (std::int64_t j = start / dstN; j * dstN < end; ++j) {
            const std::int64_t lo = std::max(start, j * dstN), hi = std::min(end, (j + 1) * dstN);
            if (hi > lo)
                taps[i].push_back(Tap{static_cast<int>(j), hi - lo});
        }
    }
    return taps;
}

} // namespace

// The file as read and, later, its pixels. The mutex guards bytes, failure and pixels until ready
// is set; after that pixels no longer changes and is read without the lock.
struct Texture::Encoded
{
    std::string file; // for errors
    enum Format { Png, Jpeg, Gif } format = Png;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; // the file; dropped once decoded

    std::mutex mutex;
    std::atomic<bool> ready{false}; // pixels hold the picture
    std::exception_ptr failure;     // the ContentError the data gave, thrown again without retrying
    std::vector<std::uint8_t> pixels;

    static void read(Format f, std::span<const std::uint8_t> bytes, const std::string& file, int& w, int& h,
                     std::vector<std::uint8_t>* out)
    {
        switch (f) {
        case Png: readPng(bytes, file, w, h, out); break;
        case Jpeg: readJpeg(bytes, file, w, h, out); break;
        case Gif: readGif(bytes, file, w, h, out); break;
        }
    }

    void decodeInto(std::vector<std::uint8_t>& out) const
    {
        int w = 0, h = 0;
        read(format, bytes, file, w, h, &out);
        // The header was read from the same bytes; anything else would leave the buffer the
        // wrong size for every reader.
        if (w != width || h != height)
            failContent(file, "picture size changed while decoding");
    }

    const std::vector<std::uint8_t>& decoded()
    {
        // The acquire load pairs with the release store below: a thread that sees true also sees
        // the finished pixels and can skip the lock.
        if (ready.load(std::memory_order_acquire))
            return pixels;
        std::lock_guard lock(mutex);
        // Asked again under the lock, since another thread may have decoded while this one waited.
        // Relaxed is enough here because the mutex orders the accesses.
        if (!ready.load(std::memory_order_relaxed)) {
            if (failure)
                std::rethrow_exception(failure);
            // Damaged data stays damaged, so it is not decoded again; running out of memory
            // may pass.
            try {
                decodeInto(pixels);
            } catch (const ContentError&) {
                std::vector<std::uint8_t>().swap(pixels);
                failure = std::current_exception();
                throw;
            } catch (...) {
                std::vector<std::uint8_t>().swap(pixels);
                throw;
            }
            std::vector<std::uint8_t>().swap(bytes);
            // Has to be the last step, since other threads may read pixels without the lock from
            // here on.
            ready.store(true, std::memory_order_release);
        }
        return pixels;
    }

    // Decodes into a scratch buffer to find damage without keeping the pixels or dropping the file
    // bytes, so a later decoded() does the work again. A ContentError is remembered, and decoded()
    // then throws it too; other exceptions pass through unrecorded.
    void verify()
    {
        std::lock_guard lock(mutex);
        if (ready.load(std::memory_order_relaxed))
            return;
        if (failure)
            std::rethrow_exception(failure);
        std::vector<std::uint8_t> scratch;
        try {
            decodeInto(scratch);
        } catch (const ContentError&) {
            failure = std::current_exception();
            throw;
        }
    }
};

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba))
{
    // The sides are checked first, so the casts to size_t below never see a negative number.
    if (!sideOk(width) || !sideOk(height))
        throw std::invalid_argument("Texture: " + sizeMessage(width, height));
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("Texture: pixel buffer holds " + std::to_string(pixels_.size()) +
                                    " bytes, expected width * height * 4");
}

Texture Texture::load(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = readContentFile(path);
    return decode(bytes, path.string());
}

Texture Texture::decode(std::span<const std::uint8_t> bytes, const std::string& fileName)
{
    const bool png = startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
    const bool jpeg = !png && startsWith(bytes, {0xff, 0xd8, 0xff});
    const bool gif = !png && !jpeg && (startsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
                                       startsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'}));
    if (!png && !jpeg && !gif)
        failContent(fileName, "not a PNG, JPEG or GIF picture");
    auto encoded = std::make_shared<Encoded>();
    encoded->file = fileName;
    encoded->format = png ? Encoded::Png : jpeg ? Encoded::Jpeg : Encoded::Gif;
    // With a null output only the size is read, so an unreadable header or a bad size fails at
    // once, while damage in the image data shows up at the first pixels() or verify().
    Encoded::read(encoded->format, bytes, fileName, encoded->width, encoded->height, nullptr);
    encoded->bytes.assign(bytes.begin(), bytes.end());

    Texture t;
    t.name_ = std::filesystem::path(fileName).stem().string();
    t.width_ = encoded->width;
    t.height_ = encoded->height;
    t.encoded_ = std::move(encoded);
    return t;
}

const std::vector<std::uint8_t>& Texture::pixels() const
{
    // For a texture made by decode, the first call does the decoding and can therefore throw
    // ContentError; one built from pixels returns its own buffer.
    return encoded_ ? encoded_->decoded() : pixels_;
}

bool Texture::decoded() const
{
    return !encoded_ || encoded_->ready.load(std::memory_order_acquire);
}

void Texture::verify() const
{
    if (encoded_)
        encoded_->verify();
}

void Texture::savePng(const std::filesystem::path& path) const
{
    if (empty())
        throw std::invalid_argument("Texture: cannot save an empty texture");
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width_);
    img.height = static_cast<png_uint_32>(height_);
    img.format = PNG_FORMAT_RGBA;
    const std::uint8_t* px = pixels().data();
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the data. The
    // file is opened after both, so a failed encoding leaves an existing file untouched.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, px, 0, nullptr))
        failContent(path.string(), std::string("PNG: ") + img.message);
    std::vector<std::uint8_t> encoded(size);
    if (!png_image_write_to_memory(&img, encoded.data(), &size, 0, px, 0, nullptr))
        failContent(path.string(), std::string("PNG: ") + img.message);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(size));
    // Closing flushes the stream before the test below, so a late write error is noticed. A failed
    // open ends up there too, since the stream stays in its failed state.
    out.close();
    if (!out)
        failContent(path.string(), "cannot write file");
}

Texture::Pixel Texture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture::pixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside " + std::to_string(width_) + "x" + std::to_string(height_));
    const std::uint8_t* p = pixels().data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

Texture::Pixel Texture::averageColor() const
{
    if (empty())
        return Pixel{};
    const std::vector<std::uint8_t>& px = pixels();
    // Each channel is summed on its own and divided with rounding to nearest: a sum of 3 over 2
    // pixels gives (3 + 1) / 2 = 2.
    std::uint64_t sum[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            sum[c] += px[i + c];
    const std::uint64_t n = px.size() / 4;
    auto avg = [n](std::uint64_t s) { return static_cast<std::uint8_t>((s + n / 2) / n); };
    return Pixel{avg(sum[0]), avg(sum[1]), avg(sum[2]), avg(sum[3])};
}

Texture Texture::resized(int width, int height) const
{
    if (empty())
        throw std::invalid_argument("Texture::resized: texture is empty");
    if (!sideOk(width) || !sideOk(height))
        throw std::invalid_argument("Texture::resized: " + sizeMessage(width, height));

    const auto xTaps = boxTaps(width_, width);
    const auto yTaps = boxTaps(height_, height);

    // One output row at a time: blend the source rows it covers (sums scaled by height_), then
    // the columns (scaled by width_), then divide by the total weight with rounding. Only one
    // row of sums is held, whatever the sizes.
    const std::uint8_t* pixelData = pixels().data();
    const std::int64_t total = std::int64_t(width_) * height_;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::int64_t> column(static_cast<std::size_t>(width_) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(column.begin(), column.end(), 0);
        for (const Tap& t : yTaps[y]) {
            const std::uint8_t* src = pixelData + static_cast<std::size_t>(t.index) * width_ * 4;
            for (std::size_t i = 0; i < column.size(); ++i)
                column[i] += t.weight * src[i];
        }
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                for (const Tap& t : xTaps[x])
                    sum += t.weight * column[static_cast<std::size_t>(t.index) * 4 + c];
                // A column sum is at most 255 * height_ and the weights in xTaps[x] add up to
                // width_, so the quotient fits in a byte. Shrinking two pixels of 10 and 13 into
                // one gives sum 23, total 2 and (23 + 1) / 2 = 12.
                dst[x * 4 + c] = static_cast<std::uint8_t>((sum + total / 2) / total);
            }
        }
    }
    return Texture(name_, width, height, std::move(out));
}

} // namespace zq
