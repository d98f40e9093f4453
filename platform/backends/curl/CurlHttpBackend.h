#pragma once

#include "platform/services/HttpClient.h"

#include <memory>
#include <unordered_map>

namespace zq {

// Transfers on libcurl's multi interface: start() adds an easy handle, poll() lets libcurl do
// what it can without waiting (curl_multi_perform) and collects the finished ones. Servers are
// verified (peer and host name) against the system's CA store and the request's CA file; only
// http and https are spoken, on redirects too.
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

    void* multi_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<Easy>> easies_; // by CURL* handle
};

// Installs an HttpClient on libcurl as the engine's HTTP service.
HttpClient& installCurlHttpClient(Engine& e);

} // namespace zq
