#include "platform/backends/curl/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace zq {

namespace {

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

struct CurlHttpBackend::Easy
{
    std::shared_ptr<HttpTransfer> transfer;
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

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
}

CurlHttpBackend::~CurlHttpBackend()
{
    for (auto& [h, e] : easies_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), e->handle);
    easies_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, r.connectTimeout * 1000)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, r.totalTimeout * 1000)));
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
    if (!r.body.empty() && r.method != "GET")
        e->headers = curl_slist_append(e->headers, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, e->headers);
    if (badHeader) {
        t->response.error = "a header holds a line break or its name a colon";
        t->done = true;
        return;
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), h) != CURLM_OK) {
        t->response.error = "libcurl: cannot start the transfer";
        t->done = true;
        return;
    }
    easies_.emplace(h, std::move(e));
}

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
    if (easies_.empty())
        return;
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CURL* h = msg->easy_handle;
        const CURLcode code = msg->data.result;
        auto it = easies_.find(h);
        if (it == easies_.end())
            continue;
        Easy& e = *it->second;
        std::string error;
        if (e.tooLarge)
            error = "the answer is larger than " + std::to_string(e.transfer->request.maxBodyBytes) + " bytes";
        else if (code != CURLE_OK)
            error = std::string(curl_easy_strerror(code)) + (e.errorBuffer[0] ? std::string(": ") + e.errorBuffer : "");
        finish(e, error);
        curl_multi_remove_handle(m, h);
        easies_.erase(it);
    }
}

void CurlHttpBackend::cancel(const std::shared_ptr<HttpTransfer>& t)
{
    for (auto it = easies_.begin(); it != easies_.end(); ++it)
        if (it->second->transfer == t) {
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->handle);
            easies_.erase(it);
            return;
        }
}

HttpClient& installCurlHttpClient(Engine& e) { return HttpClient::install(e, std::make_unique<CurlHttpBackend>()); }

} // namespace zq
