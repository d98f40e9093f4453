#pragma once

// A web server on 127.0.0.1 inside the test process, plain or TLS (with a self-signed
// certificate made for the run), that answers like the static map service, or with one of the
// faults a real network gives. It runs on a thread of its own; the test sets the answer before
// it sends a request and reads back the requests the server saw.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace zq::test {

class LocalHttpServer
{
public:
    enum class Answer {
        Png,       // 200, image/png
        Jpeg,      // 200, image/jpeg
        Gif,       // 200, image/gif
        Forbidden, // 403 with a plain-text body
        Error500,  // 500 with a plain-text body
        Stall,     // headers, then nothing for stallSeconds
        Drip,      // a PNG one byte a second
        Huge,      // 200 with a body of hugeBytes
        Truncated, // a PNG cut in its data
        Corrupt,   // 200, image/png with bytes that are no picture
        Redirect,  // 302 to /moved on the same server
    };

    explicit LocalHttpServer(bool tls);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "https://127.0.0.1:PORT" or "http://...".
    std::string base() const;
    int port() const { return port_; }
    // The certificate to trust (TLS servers only).
    std::string caFile() const { return (dir_ / "cert.pem").string(); }

    void setAnswer(Answer a) { answer_ = a; }
    double stallSeconds = 5;
    std::size_t hugeBytes = 64u << 20;
    // Side of the square picture answered (the service sends size x size).
    int pictureSide = 8;

    struct Seen
    {
        std::string method;
        std::string target; // path and query exactly as they arrived
        std::string body; // empty for a multipart form: its parts are below
        std::vector<std::pair<std::string, std::string>> headers;
        struct Part
        {
            std::string name, fileName, contentType, content;
        };
        std::vector<Part> parts;
    };
    std::vector<Seen> requests() const;

    // A port on 127.0.0.1 where nothing listens.
    static int refusedPort();

private:
    // Sleeps, waking early when the server stops.
    void pause(double seconds) const;

    std::filesystem::path dir_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    std::atomic<Answer> answer_{Answer::Png};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// The same pictures the server sends: a red square of that side in each format.
std::string redPictureBytes(const char* format, int side);

} // namespace zq::test
