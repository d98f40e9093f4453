/*
 * Carries HTTP requests through libcurl between the calling side and one transfer thread. Each
 * transfer's state is an Easy owned by the calling side; the queues guarded by mutex_ pass only
 * its raw handle. start() queues a handle, run() adds it, drives it and queues its result, and
 * poll() turns that result into the caller's response. cancel() queues the handle for removal, and
 * a later poll() frees its Easy. These three use easies_ and cancelled_ without a lock, so they
 * must be called from one thread.
 */
#include "platform/backends/curl/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace zq {

namespace {

// The first backend made sets libcurl up for the whole process; later or simultaneous ones find it
// done.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

// libcurl keeps raw pointers to this object (the callbacks' self, errorBuffer), so it must stay at
// one address; moving its unique_ptr between containers keeps it there. While the transfer runs,
// the callbacks fill response and tooLarge on the transfer thread, and the calling side reads them
// only after the result has come through finished_.
struct CurlHttpBackend::Easy
{
    std::shared_ptr<HttpTransfer> transfer;
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes first, since it still refers to the header list.
    ~Easy()
    {
        if (handle)
            curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
    }

    static size_t onBody(char* data, size_t size, size_t n, void* self)
    {
        auto* e = static_cast<Easy*>(self);
        const size_t bytes = size * n;
        // Checked before appending, so the body never passes the limit: with a limit of 10 and 8
        // bytes held, a chunk of 3 is refused. The request is read on the transfer thread here, so
        // it must not change during a transfer.
        if (e->response.body.size() + bytes > e->transfer->request.maxBodyBytes) {
            e->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        e->response.body.append(data, bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t n, void* self)
    {
        auto* e = static_cast<Easy*>(self);
        const std::string_view line(data, size * n);
        // A new status line (after a redirect or a 100 Continue) starts the headers afresh.
        if (line.starts_with("HTTP/"))
            e->response.headers.clear();
        // Only the first colon splits, so a URL as value keeps its own. Trimming drops the closing
        // CR LF, and the blank line that ends the headers has no colon and is skipped.
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            e->response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        return size * n;
    }
};

CurlHttpBackend::CurlHttpBackend()
{
    globalInit();
    multi_ = curl_multi_init();
    if (!multi_)
        throw std::runtime_error("libcurl: cannot make a multi handle");
    // Started last, because run() uses multi_ at once.
    thread_ = std::thread([this] { run(); });
}

CurlHttpBackend::~CurlHttpBackend()
{
    {
        std::lock_guard g(mutex_);
        stopping_ = true;
    }
    // Cuts short a wait in curl_multi_poll, which can last a second. The join must come before the
    // clean-up, as two threads may not use a multi handle at once.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    // The thread has stopped: whatever is still on the multi handle comes off it here.
    for (auto& [h, e] : easies_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), e->handle);
    for (auto& e : cancelled_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), e->handle);
    easies_.clear();
    cancelled_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpBackend::run()
{
    auto* m = static_cast<CURLM*>(multi_);
    std::vector<void*> add, remove;
    for (;;) {
        {
            // Held for the swaps only, so start() and cancel() don't wait for network work. Both
            // local vectors are empty here, so the queues start afresh.
            std::lock_guard g(mutex_);
            if (stopping_)
                return;
            add.swap(toAdd_);
            remove.swap(toRemove_);
        }
        std::vector<std::pair<void*, int>> failedToAdd;
        for (void* h : add)
            if (curl_multi_add_handle(m, static_cast<CURL*>(h)) != CURLM_OK)
                failedToAdd.emplace_back(h, -1);
        // Removals follow additions: a transfer started and cancelled before this round is in both
        // lists and must end up off the multi handle.
        for (void* h : remove)
            curl_multi_remove_handle(m, static_cast<CURL*>(h)); // fine for a handle already off it
        int running = 0;
        curl_multi_perform(m, &running);
        std::vector<std::pair<void*, int>> done = std::move(failedToAdd);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            // The result is copied first, as msg is no longer valid once its handle is removed.
            done.emplace_back(msg->easy_handle, static_cast<int>(msg->data.result));
            curl_multi_remove_handle(m, msg->easy_handle);
        }
        {
            std::lock_guard g(mutex_);
            finished_.insert(finished_.end(), done.begin(), done.end());
            // Tells poll() that the thread is finished with these handles, so that it can free
            // their Easy objects.
            removed_.insert(removed_.end(), remove.begin(), remove.end());
        }
        add.clear();
        remove.clear();
        // Until libcurl has something to do, or start(), cancel() or the destructor wake it.
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
    }
}

void CurlHttpBackend::start(const std::shared_ptr<HttpTransfer>& t)
{
    auto e = std::make_unique<Easy>();
    e->transfer = t;
    e->handle = curl_easy_init();
    const HttpRequest& r = t->request;
    if (!e->handle) {
        t->response.error = "libcurl: cannot make a transfer";
        t->done = true;
        return;
    }
    CURL* h = e->handle;
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, e->errorBuffer);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.user.empty() || !r.password.empty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, r.user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, r.password.c_str());
    }
    if (!r.caFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, r.caFile.c_str());
    // Seconds become whole milliseconds, at least 1, because libcurl takes 0 as its default and
    // not as "at once": 2.5 gives 2500, 0.0002 gives 1.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, r.connectTimeout * 1000)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, r.totalTimeout * 1000)));
    // For other methods a redirect is not followed, and the 3xx answer itself is the response.
    const bool follow = r.followRedirects && (r.method == "GET" || r.method == "HEAD");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""); // whatever libcurl can decode
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Easy::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, e.get());
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Easy::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, e.get());
    if (r.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        if (r.method != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it the
        // copy would stop at the first zero byte. For a method such as PUT, CUSTOMREQUEST changes
        // only the method word.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    bool badHeader = false;
    for (const auto& [k, v] : r.headers) {
        // A line break in a header would start a header (or a request) of its own.
        if ((k + v).find_first_of("\r\n") != std::string::npos || k.find(':') != std::string::npos)
            badHeader = true;
        e->headers = curl_slist_append(e->headers, (k + ": " + v).c_str());
    }
    // Stops libcurl from sending "Expect: 100-continue" and waiting for the server's go-ahead
    // before the body.
    if (!r.body.empty() && r.method != "GET")
        e->headers = curl_slist_append(e->headers, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, e->headers);
    // The request is refused before anything is queued: poll() never sees it, and e frees the
    // handle and the list on return.
    if (badHeader) {
        t->response.error = "a header holds a line break or its name a colon";
        t->done = true;
        return;
    }
    easies_.emplace(h, std::move(e));
    {
        std::lock_guard g(mutex_);
        toAdd_.push_back(h);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// An HTTP status such as 404 is not an error here: error stays empty and the status and body are
// passed on. After a failed transfer the partial body is dropped, but headers already received
// stay. done is set last, when the response is complete.
void CurlHttpBackend::finish(Easy& e, const std::string& error)
{
    e.response.error = error;
    if (error.empty()) {
        long status = 0;
        curl_easy_getinfo(e.handle, CURLINFO_RESPONSE_CODE, &status);
        e.response.status = status;
    } else {
        e.response.body.clear();
    }
    e.transfer->response = std::move(e.response);
    e.transfer->done = true;
}

void CurlHttpBackend::poll()
{
    std::vector<std::pair<void*, int>> finished;
    std::vector<void*> removed;
    {
        std::lock_guard g(mutex_);
        finished.swap(finished_);
        removed.swap(removed_);
    }
    // A handle's result is queued no later than its removal, so both have been taken by now. No
    // stale result is left for a later poll(), when a new handle may have the same address.
    for (void* h : removed)
        std::erase_if(cancelled_, [h](const std::unique_ptr<Easy>& e) { return e->handle == h; });
    for (const auto& [h, result] : finished) {
        auto it = easies_.find(h);
        if (it == easies_.end())
            continue; // cancelled meanwhile
        Easy& e = *it->second;
        const auto code = static_cast<CURLcode>(result);
        std::string error;
        // The order matters: -1 is not a CURLcode, and an oversized body also ends in libcurl's
        // write error, which would hide the real reason.
        if (result < 0)
            error = "libcurl: cannot start the transfer";
        else if (e.tooLarge)
            error = "the answer is larger than " + std::to_string(e.transfer->request.maxBodyBytes) + " bytes";
        else if (code != CURLE_OK)
            error = std::string(curl_easy_strerror(code)) + (e.errorBuffer[0] ? std::string(": ") + e.errorBuffer : "");
        finish(e, error);
        easies_.erase(it);
    }
}

// Sets neither done nor the response. A result that the thread has already queued is dropped by
// poll(), and a transfer not in easies_ is ignored.
void CurlHttpBackend::cancel(const std::shared_ptr<HttpTransfer>& t)
{
    for (auto it = easies_.begin(); it != easies_.end(); ++it)
        if (it->second->transfer == t) {
            // The thread may be in the middle of it: the handle stays alive until it is off the
            // multi handle.
            void* h = it->first;
            cancelled_.push_back(std::move(it->second));
            easies_.erase(it);
            {
                std::lock_guard g(mutex_);
                toRemove_.push_back(h);
            }
            curl_multi_wakeup(static_cast<CURLM*>(multi_));
            return;
        }
}

HttpClient& installCurlHttpClient(Engine& e) { return HttpClient::install(e, std::make_unique<CurlHttpBackend>()); }

} // namespace zq
