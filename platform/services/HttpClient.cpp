/*
 * Sends HTTP requests through an exchangeable backend, tracks them until they end, and logs them
 * with their secrets masked. A request becomes a shared transfer that the in-flight list, the
 * backend and the caller's handle can all hold; poll lets the backend advance it, then drops and
 * logs the ones marked done. Log text passes through redactedUrl or redacted, which search for a
 * secret in several encodings. The helpers at the end decode form text and build multipart bodies
 * and Basic credentials.
 */
#include "platform/services/HttpClient.h"

#include "platform/services/ScriptedHttpBackend.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <random>

namespace zq {

namespace {

bool equalNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isSecretKey(std::string_view key)
{
    static constexpr std::array<std::string_view, 9> names = {
        "key", "api_key", "apikey", "token", "access_token", "password", "secret", "signature", "client_secret"};
    // The whole name has to match, so "Token" is secret but "tokens" is not.
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equalNoCase(n, key); });
}

constexpr char kRedacted[] = "REDACTED";
// A secret this long is no accident where it shows; a shorter one is redacted as a word only.
constexpr size_t kWordOnlyBelow = 8;

bool wordByte(char c)
{
    // Bytes from 0x80 up belong to non-ASCII UTF-8 characters and count as letters, so a short
    // secret next to an accented letter is still seen as part of a word.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u >= 0x80;
}

void redactForm(std::string& text, const std::string& form, bool wordOnly)
{
    // An empty form would be found at every position, and the loop below would insert the marker
    // without end.
    if (form.empty())
        return;
    for (size_t at = text.find(form); at != std::string::npos;) {
        // A match is joined when letters or digits meet across one of its edges. With wordOnly,
        // "cat" is left alone in "concat" but replaced in "cat=1" and in "my_cat", as an
        // underscore is no word byte.
        const size_t end = at + form.size();
        const bool joined = wordOnly && ((at > 0 && wordByte(text[at - 1]) && wordByte(form.front())) ||
                                         (end < text.size() && wordByte(text[end]) && wordByte(form.back())));
        if (joined) {
            // The search moves on by one byte, not by the form's length, because an overlapping
            // match further on may stand alone.
            at = text.find(form, at + 1);
            continue;
        }
        text.replace(at, form.size(), kRedacted);
        // Resuming behind the 8 characters of the marker keeps a form that occurs inside
        // "REDACTED" from being matched again in the text just written.
        at = text.find(form, at + sizeof(kRedacted) - 1);
    }
}

// The forms a secret takes on the wire, longest first.
std::vector<std::string> wireForms(const std::string& secret)
{
    // For "a b/c" with percentEncode giving "a%20b%2Fc", the other forms are "a%20b%2fc",
    // "a+b%2Fc" and "a+b/c". Servers and libraries differ in which they echo, so each is searched
    // for.
    std::vector<std::string> forms = {secret};
    std::string upper = percentEncode(secret);
    std::string lowerHex = upper;
    for (size_t i = 0; i + 2 < lowerHex.size(); ++i)
        if (lowerHex[i] == '%') {
            lowerHex[i + 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowerHex[i + 1])));
            lowerHex[i + 2] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowerHex[i + 2])));
        }
    std::string formEncoded;
    for (size_t i = 0; i < upper.size(); ++i) {
        if (upper.compare(i, 3, "%20") == 0) {
            formEncoded += '+';
            i += 2;
        } else {
            formEncoded += upper[i];
        }
    }
    std::string rawPlus = secret;
    std::replace(rawPlus.begin(), rawPlus.end(), ' ', '+');
    // Pointers are used because the elements of an initializer list are const and could only be
    // copied, not moved. All forms must be complete by now, since this empties them.
    for (std::string* f : {&upper, &lowerHex, &formEncoded, &rawPlus})
        forms.push_back(std::move(*f));
    // A short form may sit inside a longer one: for the secret "%", replacing the raw form first
    // would turn "%25" into "REDACTED25". A secret with nothing to encode gives five equal
    // strings, of which unique leaves one.
    std::sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

} // namespace

std::string HttpResponse::header(std::string_view name) const
{
    for (const auto& [k, v] : headers)
        if (equalNoCase(k, name))
            return v;
    return {};
}

void HttpRequestHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h)
{
    // The predicate owns its own reference, so the transfer outlives its removal from the client's
    // list, which happens in the same poll that finds it done.
    std::shared_ptr<HttpTransfer> t = transfer_;
    waitUntil([t] { return t->done; }).await_suspend(h);
}

HttpClient::HttpClient(Engine& e, std::unique_ptr<HttpBackend> backend) : engine_(e), backend_(std::move(backend)) {}

HttpClient::~HttpClient()
{
    // After onQuit the list is empty and nothing is cancelled twice.
    for (const auto& t : inFlight_)
        backend_->cancel(t);
}

HttpClient& HttpClient::of(Engine& e)
{
    if (auto* c = e.findService<HttpClient>())
        return *c;
    return install(e, std::make_unique<ScriptedHttpBackend>());
}

HttpClient& HttpClient::install(Engine& e, std::unique_ptr<HttpBackend> backend)
{
    return e.installService(std::make_shared<HttpClient>(e, std::move(backend)));
}

HttpRequestHandle HttpClient::send(HttpRequest request)
{
    auto t = std::make_shared<HttpTransfer>();
    t->id = nextId_++;
    // The comparison is exact, so a method in lower case counts as one that does not follow
    // redirects.
    if (request.method != "GET" && request.method != "HEAD")
        request.followRedirects = false;
    if (request.caFile.empty())
        request.caFile = caFile_;
    t->request = std::move(request);
    // The request has been moved into the transfer, so the log line must read it from there.
    engine_.log().debug("http: " + t->request.method + " " + redactedUrl(t->request.url, secretsOf(t->request)));
    // The transfer is listed before it starts. One that the backend finishes inside start is still
    // picked up and logged by the next poll.
    inFlight_.push_back(t);
    backend_->start(t);
    return HttpRequestHandle(t);
}

HttpRequestHandle HttpClient::get(std::string url)
{
    HttpRequest r;
    r.url = std::move(url);
    return send(std::move(r));
}

void HttpClient::cancel(const HttpRequestHandle& h)
{
    // Cancel only what no routine awaits: the transfer is not marked done, and await_suspend waits
    // for exactly that. An empty handle, a finished transfer and one cancelled before are ignored.
    if (!h.valid() || h.done())
        return;
    auto it = std::find(inFlight_.begin(), inFlight_.end(), h.transfer());
    if (it == inFlight_.end())
        return;
    backend_->cancel(*it);
    inFlight_.erase(it);
}

void HttpClient::poll()
{
    if (inFlight_.empty())
        return;
    backend_->poll();
    // Erase first, then log: a log sink may run game code that sends the next request.
    std::vector<std::shared_ptr<HttpTransfer>> ended;
    // The local list keeps the ended transfers alive for logging, while inFlight_ is already free
    // to grow if a sink calls send.
    std::erase_if(inFlight_, [&](const std::shared_ptr<HttpTransfer>& t) {
        if (!t->done)
            return false;
        ended.push_back(t);
        return true;
    });
    for (const auto& t : ended) {
        const HttpRequest& rq = t->request;
        // An answer such as 404 is a complete exchange and goes to the debug log; an error is
        // logged when the response carries error text, which is redacted because it may quote the
        // address.
        const std::string what = rq.method + " " + redactedUrl(rq.url, secretsOf(rq));
        if (t->response.failed())
            engine_.log().error("http: " + what + " failed: " + redacted(t->response.error, rq));
        else
            engine_.log().debug("http: " + what + " answered " + std::to_string(t->response.status) + " (" +
                                std::to_string(t->response.body.size()) + " bytes)");
    }
}

void HttpClient::onQuit(Engine&)
{
    for (const auto& t : inFlight_)
        backend_->cancel(t);
    inFlight_.clear();
}

std::string HttpClient::redacted(std::string text, const std::vector<std::string>& secrets)
{
    // Longer secrets first: one may hold another.
    std::vector<std::string> sorted = secrets;
    std::erase(sorted, std::string());
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // The length of the secret itself decides, not that of the form: "a b c d" has 7 characters
    // and stays word-only even as the 13 characters of "a%20b%20c%20d".
    for (const std::string& s : sorted)
        for (const std::string& form : wireForms(s))
            redactForm(text, form, s.size() < kWordOnlyBelow);
    return text;
}

std::vector<std::string> HttpClient::secretsOf(const HttpRequest& request)
{
    std::vector<std::string> all = request.secrets;
    // One of the two is enough, since the header is then built from "user:" or ":password"; the
    // empty half is erased below.
    if (!request.user.empty() || !request.password.empty()) {
        all.push_back(request.user);
        all.push_back(request.password);
        const std::string basic = basicAuthorization(request.user, request.password);
        all.push_back(basic.substr(6)); // without "Basic "
    }
    std::erase(all, std::string());
    return all;
}

std::string HttpClient::redacted(std::string text, const HttpRequest& request)
{
    return redacted(std::move(text), secretsOf(request));
}

std::string HttpClient::redactedUrl(std::string_view url, const std::vector<std::string>& secrets)
{
    std::string out(url.substr(0, url.find('?')));
    // The copy is shorter than the URL exactly when a '?' was found, even one at the very end.
    if (out.size() < url.size()) {
        const size_t fragmentAt = url.find('#', out.size());
        std::string_view query = url.substr(out.size() + 1, fragmentAt == std::string_view::npos
                                                                ? std::string_view::npos
                                                                : fragmentAt - out.size() - 1);
        out += '?';
        bool first = true;
        while (true) {
            const size_t amp = query.find('&');
            std::string_view pair = query.substr(0, amp);
            const size_t eq = pair.find('=');
            if (!first)
                out += '&';
            first = false;
            // The name is decoded for the test alone, so "api%5Fkey" is recognised as api_key yet
            // logged as it was written.
            if (eq != std::string_view::npos && isSecretKey(formDecode(pair.substr(0, eq)))) {
                out += pair.substr(0, eq + 1);
                out += kRedacted;
            } else {
                out += pair;
            }
            if (amp == std::string_view::npos)
                break;
            query.remove_prefix(amp + 1);
        }
        if (fragmentAt != std::string_view::npos)
            out += url.substr(fragmentAt);
    }
    // The last pass catches listed secrets elsewhere, such as in the path, the fragment or under a
    // harmless key.
    return redacted(std::move(out), secrets);
}

std::string formDecode(std::string_view text)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    // Decoding is a single pass: "%2F" gives 2 * 16 + 15 = 47, a slash, while "%252F" gives "%2F"
    // and is not decoded again. A '%' with fewer than two characters behind it is copied.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

MultipartForm& MultipartForm::field(std::string name, std::string value)
{
    parts_.push_back(Part{std::move(name), {}, {}, std::move(value), false});
    return *this;
}

MultipartForm& MultipartForm::file(std::string name, std::string fileName, std::string contentType, std::string bytes)
{
    parts_.push_back(Part{std::move(name), std::move(fileName), std::move(contentType), std::move(bytes), true});
    return *this;
}

std::string MultipartForm::body()
{
    // Names and file names go into quoted header values: quotes and line breaks in them would
    // end the value or the header, so they are escaped the way browsers do.
    auto quoted = [](const std::string& s) {
        std::string q;
        for (char c : s) {
            if (c == '"')
                q += "%22";
            else if (c == '\r')
                q += "%0D";
            else if (c == '\n')
                q += "%0A";
            else
                q += c;
        }
        return q;
    };
    std::mt19937_64 rng(std::random_device{}());
    auto contains = [&](const std::string& b) {
        return std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) {
            return p.bytes.find(b) != std::string::npos || p.name.find(b) != std::string::npos;
        });
    };
    // Part bytes are written unescaped, so a boundary occurring in them would cut the part short;
    // a new one is drawn until no part's bytes or name contain it.
    do {
        boundary_ = "zandor-" + std::to_string(rng());
    } while (contains(boundary_));

    std::string out;
    for (const Part& p : parts_) {
        out += "--" + boundary_ + "\r\n";
        out += "Content-Disposition: form-data; name=\"" + quoted(p.name) + "\"";
        if (p.isFile) {
            out += "; filename=\"" + quoted(p.fileName) + "\"\r\n";
            out += "Content-Type: " + (p.contentType.empty() ? std::string("application/octet-stream") : p.contentType);
        }
        // The first line break ends the last header line and the second makes the blank line that
        // separates headers from content.
        out += "\r\n\r\n";
        out += p.bytes;
        out += "\r\n";
    }
    out += "--" + boundary_ + "--\r\n";
    return out;
}

void MultipartForm::applyTo(HttpRequest& r)
{
    r.method = "POST";
    // body must run before contentType is read below, because each call draws a new boundary and
    // the header has to name the one in this body.
    r.body = body();
    std::erase_if(r.headers, [](const auto& h) { return equalNoCase(h.first, "Content-Type"); });
    r.headers.emplace_back("Content-Type", contentType());
}

std::string basicAuthorization(std::string_view user, std::string_view password)
{
    static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string in = std::string(user) + ":" + std::string(password);
    std::string out = "Basic ";
    size_t i = 0;
    // Three bytes make 24 bits, read as four groups of 6: "a:b" is 0x613a62, giving 24, 19, 41 and
    // 34, or "YTpi".
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                           static_cast<unsigned char>(in[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    // One byte left over gives two characters and "==", two give three and "=": "a:" ends as
    // "YTo=".
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size())
            v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < in.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace zq
