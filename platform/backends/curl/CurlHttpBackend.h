#pragma once

#include "platform/services/HttpClient.h"

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zq {

// Transfers on libcurl's multi interface, driven by a thread of the backend's own: start() sets up
// an easy handle on the caller's thread and hands it over; the thread waits in curl_multi_poll
// and lets libcurl do its work (name look-ups, TLS handshakes with the loading of the CA store,
// the transfers), so that none of it lands in a frame; poll() collects the finished transfers on
// the main thread, once per frame. Servers are verified (peer and host name) against the
// system's CA store, or the request's CA file; only http and https are spoken, on redirects too.
class CurlHttpBackend : public HttpBackend
{
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void start(const std::shared_ptr<HttpTransfer>& t) override;
    void poll() override;
    void cancel(const std::shared_ptr<HttpTransfer>& t) override;
    std::size_t active() const override { return easies_.size(); }

    struct Easy; // one transfer's curl state

private:
    void finish(Easy& e, const std::string& error);
    void run(); // the transfer thread

    void* multi_ = nullptr;
    // The main thread's: every transfer started and not yet collected or cancelled, by CURL*.
    std::unordered_map<void*, std::unique_ptr<Easy>> easies_;

    // Between the threads, under mutex_: handles to add to the multi handle and to take off it
    // (cancelled), and the finished ones (taken off by the thread) with their result codes.
    std::mutex mutex_;
    std::vector<void*> toAdd_, toRemove_;
    std::vector<std::pair<void*, int>> finished_;
    // Cancelled transfers, kept until the thread has taken them off the multi handle.
    std::vector<std::unique_ptr<Easy>> cancelled_;
    std::vector<void*> removed_;
    bool stopping_ = false;
    std::thread thread_;
};

// Installs an HttpClient on libcurl as the engine's HTTP service.
HttpClient& installCurlHttpClient(Engine& e);

} // namespace zq
