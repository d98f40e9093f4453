#pragma once

// A web server on 127.0.0.1 inside the test process that answers the media endpoint
// (wp-json/wp/v2/media) the way a WordPress site does, checking what it checks: the Basic
// credentials (401 for wrong ones, 403 for a user without the upload right), a raw picture body
// with its Content-Disposition file name, or a multipart form with the file in a part named
// "file" (title and caption parts taken), a file name with an extension and a real picture.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace zq::test {

class FakeWordPress
{
public:
    FakeWordPress(std::string user, std::string password);
    ~FakeWordPress();
    FakeWordPress(const FakeWordPress&) = delete;
    FakeWordPress& operator=(const FakeWordPress&) = delete;

    // "http://127.0.0.1:PORT/": the site's base address, ending in "/".
    std::string base() const;
    // A second user that may log in but not upload.
    void addViewer(std::string user, std::string password);
    // A wrong password is answered as WordPress answers a login form, quoting the user name, and
    // with the request's Authorization header echoed, as a debugging proxy would.
    std::atomic<bool> echoCredentials{false};

    // One media item the site made, or the refusal it answered.
    struct Upload
    {
        int status = 0;
        std::string code; // the error code of a refusal
        std::string contentType, authorization;
        std::string fileName, title, caption;
        std::string picture; // the file's bytes
    };
    std::vector<Upload> uploads() const;

private:
    std::string user_, password_, viewer_, viewerPassword_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Upload> uploads_;
};

} // namespace zq::test
