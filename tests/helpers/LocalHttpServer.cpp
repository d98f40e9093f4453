/*
 * Serves generated red pictures or simulated network faults over loopback HTTP or HTTPS. The
 * constructor makes a temporary folder, and for TLS a certificate in it, then binds a port and
 * starts the listening thread. One handler takes both GET and POST: it records the request under
 * the mutex, then picks the reply from the atomic answer. Slow replies are produced by callbacks
 * that run after the handler has returned and watch stopping_, which the destructor raises before
 * it stops the server and joins the thread.
 */
#include "tests/helpers/LocalHttpServer.h"

#include "platform/assets/Texture.h"
#include "tests/helpers/RunCommand.h"

#include <httplib.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zq::test {

namespace {

std::string pngBytes(int side, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Four bytes a pixel, to match PNG_FORMAT_RGBA below: side 8 gives 256 bytes.
    std::vector<std::uint8_t> px(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = side;
    img.height = side;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only works out the size needed. The second call fills the buffer and
    // sets size to the bytes written, to which the string is then trimmed.
    png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::string jpegBytes(int side)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = side;
    c.image_height = side;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(side) * 3);
    // Only the red byte of each RGB triple is set. All rows are alike, so this one row is handed
    // over for every scanline.
    for (int x = 0; x < side; ++x)
        row[x * 3] = 255;
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    // The compressor's buffer pointer and size are final only after jpeg_finish_compress. The
    // library allocates that buffer but leaves it to the caller, hence the copy and the free
    // below.
    std::string out(reinterpret_cast<char*>(mem), size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// GIFLIB's output callback. UserData is the string given to EGifOpen, and returning n reports that
// everything was written.
int gifWrite(GifFileType* g, const GifByteType* data, int n)
{
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

// Interlaced, with a transparent colour in its last row, so that both paths of the decoder run.
std::string gifBytes(int side)
{
    std::string out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, gifWrite, &err);
    // Index 0 is red and index 1 black; the control block below names index 1 as the transparent
    // one.
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, side, side, 1, 0, map);
    GraphicsControlBlock gcb{0, false, 0, 1};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(g, 0, 0, side, side, true, nullptr);
    // Interlaced rows are written in pass order.
    static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    // For side 8 the passes write row 0, then 4, then 2 and 6, then 1, 3, 5 and 7: each row once,
    // with row 7 in the transparent index.
    std::vector<GifPixelType> line(side);
    for (int pass = 0; pass < 4; ++pass)
        for (int row = start[pass]; row < side; row += step[pass]) {
            std::fill(line.begin(), line.end(), row == side - 1 ? 1 : 0);
            EGifPutLine(g, line.data(), side);
        }
    // Closing writes the GIF trailer into out, so it must come before the return. The map is freed
    // separately because GIFLIB keeps its own copy.
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

} // namespace

std::string redPictureBytes(const char* format, int side)
{
    const std::string f = format;
    if (f == "png")
        return pngBytes(side, 255, 0, 0);
    if (f == "jpeg")
        return jpegBytes(side);
    if (f == "gif")
        return gifBytes(side);
    throw std::invalid_argument("no picture format " + f);
}

LocalHttpServer::LocalHttpServer(bool tls) : tls_(tls)
{
    // mkdtemp replaces the X's in place, so each server gets a folder of its own and the string
    // then holds its real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-http-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    if (tls) {
        // The address is put in subjectAltName because clients check an IP host against that
        // entry. The key is left unencrypted, so the server can load it without a passphrase.
        const std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
        CommandResult r = runCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                     "-keyout '" + key + "' -out '" + cert +
                                     "' -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
        if (r.status != 0)
            throw std::runtime_error("openssl could not make a certificate: " + r.output);
        server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // One request per connection, so no idle connection is kept open between requests.
    server_->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& rq, httplib::Response& rs) {
        {
            // Recording comes before the reply, so a request is listed even when its answer stalls
            // or breaks off. The lock ends with this block and is not held while a picture is
            // encoded.
            std::lock_guard lock(mutex_);
            Seen s{rq.method, rq.target, rq.body, {}, {}};
            for (const auto& [k, v] : rq.headers)
                s.headers.emplace_back(k, v);
            for (const auto& [k, f] : rq.files)
                s.parts.push_back(Seen::Part{f.name, f.filename, f.content_type, f.content});
            seen_.push_back(std::move(s));
        }
        // Handled before the switch: while the answer is still Redirect, the redirect's target
        // would otherwise redirect to itself again.
        if (rq.path == "/moved") {
            rs.set_content(redPictureBytes("png", pictureSide), "image/png");
            return;
        }
        switch (answer_.load()) {
        case Answer::Png: rs.set_content(redPictureBytes("png", pictureSide), "image/png"); break;
        case Answer::Jpeg: rs.set_content(redPictureBytes("jpeg", pictureSide), "image/jpeg"); break;
        case Answer::Gif: rs.set_content(redPictureBytes("gif", pictureSide), "image/gif"); break;
        case Answer::Forbidden:
            rs.status = 403;
            rs.set_content("The provided API key is invalid.", "text/plain");
            break;
        case Answer::Error500:
            rs.status = 500;
            rs.set_content("Internal error", "text/plain");
            break;
        case Answer::Stall: {
            // Copied now, because the callback runs later, after the handler has returned.
            const double s = stallSeconds;
            rs.set_chunked_content_provider("image/png", [this, s](size_t, httplib::DataSink& sink) {
                pause(s);
                sink.done();
                return true;
            });
            break;
        }
        case Answer::Drip: {
            // Shared ownership keeps the bytes alive for the callback, which outlives this scope.
            auto bytes = std::make_shared<std::string>(redPictureBytes("png", pictureSide));
            rs.set_chunked_content_provider("image/png", [this, bytes](size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes->size() || stopping_) {
                    sink.done();
                    return true;
                }
                // Each call sends the byte at offset, so a picture of 100 bytes takes about 100
                // seconds. After a stop, pause returns early and the next call ends the body.
                pause(1);
                return sink.write(bytes->data() + offset, 1);
            });
            break;
        }
        case Answer::Huge: {
            const size_t total = hugeBytes;
            rs.set_content_provider(total, "image/png", [](size_t offset, size_t length, httplib::DataSink& sink) {
                (void)offset;
                // The body is made of one repeated 64 KiB block, clipped at the end to what is
                // left, so the full size is never held in memory. The default 64 MiB takes 1024
                // blocks if each is written whole.
                static const std::string chunk(64 * 1024, 'x');
                return sink.write(chunk.data(), std::min(length, chunk.size()));
            });
            break;
        }
        case Answer::Truncated: {
            std::string png = redPictureBytes("png", pictureSide);
            // The closing IEND chunk takes 12 bytes, so cutting 20 also reaches into the image
            // data chunk. The declared length matches the shortened body, so the transfer succeeds
            // and the damage shows only in decoding.
            rs.set_content(png.substr(0, png.size() - 20), "image/png");
            break;
        }
        // The PNG signature is real, so a check of the first bytes passes and the decoder is what
        // must refuse it.
        case Answer::Corrupt: rs.set_content("\x89PNG\r\n\x1a\nthis is not a picture", "image/png"); break;
        case Answer::Redirect: rs.set_redirect("/moved"); break;
        }
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Bound before the thread starts, so the port chosen by the system is known to base() and a
    // failure can be thrown from here.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the test server cannot bind a port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A test may connect, or destroy the server, as soon as the constructor returns, so the server
    // must be running by then.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer()
{
    // Must come before the join: a Stall or Drip reply in progress ends early only when it sees
    // this flag.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable())
        thread_.join();
    // The error_code overload reports a failed removal here instead of throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Sleeps in slices of 10 ms, so a stop is noticed within about one slice whatever the length asked
// for.
void LocalHttpServer::pause(double seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string LocalHttpServer::base() const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// Returns a copy made under the lock, so the caller can read it while the server thread goes on
// recording.
std::vector<LocalHttpServer::Seen> LocalHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return seen_;
}

int LocalHttpServer::refusedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
    a.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    close(fd); // bound but never listening, and closed: connections are refused
    return port;
}

} // namespace zq::test
