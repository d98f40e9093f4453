#pragma once

#include "platform/services/HttpClient.h"

#include <memory>
#include <unordered_map>

namespace zq {

// Transfers on the page's fetch: start() hands the request to the browser, which carries it out
// while frames go on; poll() collects the answers that came, once per frame. The browser decides
// what a page may read: an answer from another origin that does not allow this page to read it
// ends as a failure that says so. Basic credentials go in an Authorization header built here.
class FetchHttpBackend : public HttpBackend
{
public:
    ~FetchHttpBackend() override;

    void start(const std::shared_ptr<HttpTransfer>& t) override;
    void poll() override;
    void cancel(const std::shared_ptr<HttpTransfer>& t) override;
    std::size_t active() const override { return transfers_.size(); }

private:
    std::unordered_map<int, std::shared_ptr<HttpTransfer>> transfers_;
    int nextId_ = 1;
};

} // namespace zq
