/*
 * Reads web addresses and escapes text through libcurl, which is loaded at run time. The functions
 * go through one table of pointers, filled on first use; parsing copies each part out of a libcurl
 * handle, and the loopback test and the decision about secrets work on those parts, not on the raw
 * text. A library that does not load throws, while a bad address gives an empty result and a
 * reason.
 */
#include "platform/services/WebAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace zq {

namespace {

std::string lower(std::string s)
{
    // tolower is undefined for negative values other than EOF, so bytes above 127 must arrive as
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// libcurl's URL functions, bound the first time an address is read: the engine does not link
// libcurl, so that commands that never read an address (schema, content, check) start without it.
struct CurlUrlApi
{
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) cleanup = nullptr;
    decltype(&::curl_url_set) set = nullptr;
    decltype(&::curl_url_get) get = nullptr;
    decltype(&::curl_url_strerror) strerror = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_easy_escape) escape = nullptr;
};

const CurlUrlApi& curlApi()
{
    // A static local is initialised once even when threads race for it; if the lambda throws, it
    // stays uninitialised and the next call tries again.
    static const CurlUrlApi api = [] {
        CurlUrlApi a;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            throw std::runtime_error(std::string("web addresses are read by libcurl, which cannot be loaded "
                                                 "(package libcurl4): ") +
                                     dlerror());
        auto bind = [lib](auto& fn, const char* name) {
            // The type to cast to is taken from the field, so it follows the declaration in curl's
            // header.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (!fn)
                throw std::runtime_error(std::string("libcurl lacks ") + name);
        };
        bind(a.url, "curl_url");
        bind(a.cleanup, "curl_url_cleanup");
        bind(a.set, "curl_url_set");
        bind(a.get, "curl_url_get");
        bind(a.strerror, "curl_url_strerror");
        bind(a.free, "curl_free");
        bind(a.escape, "curl_easy_escape");
        return a;
    }();
    return api;
}

struct UrlDeleter
{
    void operator()(CURLU* u) const { curlApi().cleanup(u); }
};

// The part, or empty when the address has none.
std::string part(CURLU* u, CURLUPart which, bool* present = nullptr)
{
    char* text = nullptr;
    const CURLUcode rc = curlApi().get(u, which, &text, 0);
    if (present)
        *present = rc == CURLUE_OK;
    std::string out = rc == CURLUE_OK && text ? text : "";
    // The text is libcurl's allocation: it is copied first and then given back. After a failed get
    // the pointer is null, which curl_free accepts.
    curlApi().free(text);
    return out;
}

} // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view url, std::string& whyNot)
{
    // The text is passed on as a C string, which would end at the NUL and leave the rest unread
    // and unchecked.
    if (url.find('\0') != std::string_view::npos) {
        whyNot = "the address holds a NUL byte";
        return std::nullopt;
    }
    std::unique_ptr<CURLU, UrlDeleter> u(curlApi().url());
    if (!u) {
        whyNot = "libcurl cannot make a URL handle";
        return std::nullopt;
    }
    const std::string text(url);
    // No flags are given, so libcurl does not guess a scheme: "example.com/x" fails here.
    if (const CURLUcode rc = curlApi().set(u.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK) {
        whyNot = "the address does not read as a URL: " + std::string(curlApi().strerror(rc));
        return std::nullopt;
    }
    WebAddress a;
    a.scheme = lower(part(u.get(), CURLUPART_SCHEME));
    if (a.scheme != "http" && a.scheme != "https") {
        whyNot = "the address is not http or https";
        return std::nullopt;
    }
    // Only the presence of these two counts; their texts are dropped, and an empty one that
    // libcurl reports as present still sets userInfo.
    bool user = false, password = false;
    part(u.get(), CURLUPART_USER, &user);
    part(u.get(), CURLUPART_PASSWORD, &password);
    a.userInfo = user || password;
    a.host = lower(part(u.get(), CURLUPART_HOST));
    a.port = part(u.get(), CURLUPART_PORT);
    a.path = part(u.get(), CURLUPART_PATH);
    a.query = part(u.get(), CURLUPART_QUERY);
    a.fragment = part(u.get(), CURLUPART_FRAGMENT);
    if (a.host.empty()) {
        whyNot = "the address names no host";
        return std::nullopt;
    }
    return a;
}

bool WebAddress::loopback() const
{
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    // inet_pton takes IPv6 without the brackets that the host carries.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

bool maySendSecrets(std::string_view url, std::string& whyNot)
{
    std::string why;
    const std::optional<WebAddress> a = WebAddress::parse(url, why);
    if (!a) {
        whyNot = why;
        return false;
    }
    // Comes before the scheme test, so user info rules out https and loopback addresses as well.
    if (a->userInfo) {
        whyNot = "the address carries user info before its host";
        return false;
    }
    if (a->scheme == "https" || a->loopback())
        return true;
    whyNot = "plain http to " + a->host + ", which is not this machine";
    return false;
}

std::string percentEncode(std::string_view text, std::string_view keep)
{
    const CurlUrlApi& curl = curlApi();
    std::unique_ptr<char, decltype(curl.free)> escaped(
        curl.escape(nullptr, text.data(), static_cast<int>(text.size())), curl.free);
    if (!escaped)
        throw std::bad_alloc();
    std::string out = escaped.get();
    if (keep.empty())
        return out;
    // Put the kept characters back: libcurl encodes all but the unreserved ones.
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char k : keep) {
        const auto c = static_cast<unsigned char>(k);
        // Letters and digits were not encoded in the first place; space, control characters and
        // bytes outside ASCII stay encoded even when keep names them.
        if (c <= 0x20 || c >= 0x7f || std::isalnum(c))
            continue;
        // The code must match libcurl's upper-case hex digits: '/' is 0x2F, so 2 and 15 give
        // "%2F".
        const std::string code = {'%', hex[c >> 4], hex[c & 15]};
        for (size_t at = out.find(code); at != std::string::npos; at = out.find(code, at + 1))
            out.replace(at, 3, 1, k);
    }
    return out;
}

} // namespace zq
