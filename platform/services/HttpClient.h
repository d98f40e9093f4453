#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "platform/services/WebAddress.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One request. The URL must be complete (scheme, host, path, query already percent-encoded).
struct HttpRequest
{
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    double connectTimeout = 10; // seconds of real time
    double totalTimeout = 30;   // the whole transfer, connect included
    // GET and HEAD follow up to five redirects; other methods never do, so that a body (and
    // the credentials in its headers) is not sent on to another address.
    bool followRedirects = true;
    // A body larger than this ends the transfer with an error instead of filling memory.
    std::size_t maxBodyBytes = 16u << 20;
    // Texts that never reach a log line: the client writes "REDACTED" in their place (API keys in
    // the query, passwords), in every form they take on the wire. Values of query keys that
    // usually carry secrets are always redacted.
    std::vector<std::string> secrets;
    // HTTP Basic authentication, sent by the backend (libcurl builds the header); both count as
    // secrets, and so does the Base64 of "user:password".
    std::string user, password;
    // A CA file to verify the server against; empty: the client's setting.
    std::string caFile;
};

struct HttpResponse
{
    long status = 0; // 0 when no answer came
    HttpHeaders headers;
    std::string body;
    // Empty on a complete exchange (whatever its status); otherwise why the transfer failed.
    std::string error;

    bool failed() const { return !error.empty(); }
    // A complete exchange with a 2xx status.
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // The first header of that name, compared without case; empty when absent.
    std::string header(std::string_view name) const;
};

// The state of one request, shared by the client and whoever waits for it.
struct HttpTransfer
{
    HttpRequest request;
    HttpResponse response;
    bool done = false;
    std::uint64_t id = 0;
};

// What a routine holds for a request it sent: `co_await` it to wait (tested once per frame) and
// get the response.
class HttpRequestHandle
{
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<HttpTransfer> t) : transfer_(std::move(t)) {}

    bool valid() const { return bool(transfer_); }
    bool done() const { return !transfer_ || transfer_->done; }
    // Valid once done().
    const HttpResponse& response() const { return transfer_->response; }
    const HttpRequest& request() const { return transfer_->request; }
    const std::shared_ptr<HttpTransfer>& transfer() const { return transfer_; }

    bool await_ready() const noexcept { return done(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h);
    const HttpResponse& await_resume() const { return transfer_->response; }

private:
    std::shared_ptr<HttpTransfer> transfer_;
};

// How transfers are carried out: libcurl (platform/backends/curl) or the scripted one of tests
// and the headless runner. Called on the main thread only; nothing may block.
class HttpBackend
{
public:
    virtual ~HttpBackend() = default;
    virtual void start(const std::shared_ptr<HttpTransfer>& t) = 0;
    // Moves transfers on and marks those that ended done (response filled in).
    virtual void poll() = 0;
    // Drops a transfer that nobody waits for any more; it is not marked done.
    virtual void cancel(const std::shared_ptr<HttpTransfer>& t) = 0;
    // Transfers started and not yet done.
    virtual std::size_t active() const = 0;
    // Whether answers from another origin can be read only where their server allows it (a
    // browser page's fetch): a service that does not allow it is reached through a proxy, if any.
    virtual bool readsOnlyAllowedOrigins() const { return false; }
};

// The engine's HTTP service: sends requests through its backend and moves them on once per frame
// at the end-of-frame phase, so a routine waiting for one never blocks the frame. Each request and
// each failure is written to the debug log ("http: GET https://host/path?key=REDACTED ..."), with
// every secret redacted.
class HttpClient : public EngineSystem
{
public:
    HttpClient(Engine& e, std::unique_ptr<HttpBackend> backend);
    ~HttpClient() override;

    // The engine's client; a scripted one that answers nothing is installed on first use when the
    // host installed none.
    static HttpClient& of(Engine& e);
    static HttpClient& install(Engine& e, std::unique_ptr<HttpBackend> backend);

    HttpRequestHandle send(HttpRequest request);
    HttpRequestHandle get(std::string url);
    void cancel(const HttpRequestHandle& h);

    // A CA file to verify servers against in place of libcurl's default bundle (tests use a
    // self-signed one); given to every request that names none. Empty: the system's store.
    void setCaFile(std::string path) { caFile_ = std::move(path); }
    const std::string& caFile() const { return caFile_; }

    HttpBackend& backend() { return *backend_; }
    std::size_t inFlight() const { return inFlight_.size(); }

    // The URL as it may be logged: secrets and the values of secret-looking query keys (key,
    // api_key, apikey, token, access_token, password, secret, signature) replaced by REDACTED.
    static std::string redactedUrl(std::string_view url, const std::vector<std::string>& secrets = {});
    // A text that may hold secrets (an address, an answer from the server, an error) with each
    // one replaced by REDACTED in every form it can take on the wire: as it is, percent-encoded
    // (either letter case), form-encoded (blanks as "+"). A secret shorter than 8 characters is
    // replaced only where it stands as a word of its own, so that it neither shows nor turns
    // every such letter of the text into REDACTED.
    static std::string redacted(std::string text, const std::vector<std::string>& secrets);
    // The same with all of a request's secrets, its credentials and their Base64 form included.
    static std::string redacted(std::string text, const HttpRequest& request);
    static std::vector<std::string> secretsOf(const HttpRequest& request);

    void frameEndPhase(Engine&) override { poll(); }
    void onQuit(Engine&) override;
    // Moves the transfers on now (the frame does this at its end-of-frame phase).
    void poll();

private:
    Engine& engine_;
    std::unique_ptr<HttpBackend> backend_;
    std::string caFile_;
    std::vector<std::shared_ptr<HttpTransfer>> inFlight_;
    std::uint64_t nextId_ = 1;
};

// Form-data decoding: %XX becomes that byte, + a blank; anything else, a malformed % included,
// stays as it is.
std::string formDecode(std::string_view text);
// The value of an Authorization header for HTTP Basic authentication ("Basic " and base64 of
// user:password). Put it in the request's secrets too if it may be logged anywhere.
std::string basicAuthorization(std::string_view user, std::string_view password);

// A multipart/form-data body: fields and files, with a boundary that none of their bytes contain.
class MultipartForm
{
public:
    MultipartForm& field(std::string name, std::string value);
    MultipartForm& file(std::string name, std::string fileName, std::string contentType, std::string bytes);

    // Builds the body (choosing the boundary); contentType() then names that boundary.
    std::string body();
    std::string contentType() const { return "multipart/form-data; boundary=" + boundary_; }
    // Sets method POST, the Content-Type header and the body on the request.
    void applyTo(HttpRequest& r);

private:
    struct Part
    {
        std::string name, fileName, contentType, bytes;
        bool isFile = false;
    };
    std::vector<Part> parts_;
    std::string boundary_;
};

} // namespace zq
