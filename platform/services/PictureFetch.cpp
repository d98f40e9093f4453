#include "platform/services/PictureFetch.h"

#include "platform/core/ContentError.h"

#include <span>

namespace zq {

namespace {

// The start of a body, as one line of printable text for a log.
std::string bodyExcerpt(const std::string& body)
{
    std::string out;
    for (char c : body) {
        if (out.size() >= 200) {
            out += "...";
            break;
        }
        // Going through unsigned char keeps bytes of 0x80 and above from comparing as negative and
        // being blanked as control characters.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

FetchedPicture readFetchedPicture(const HttpResponse& r, const std::string& name, const PictureLimits& limits)
{
    FetchedPicture f;
    if (r.failed()) {
        f.error = HttpClient::redacted(r.error, limits.secrets);
        return f;
    }
    if (r.status < 200 || r.status >= 300) {
        const std::string excerpt = bodyExcerpt(HttpClient::redacted(r.body, limits.secrets));
        f.error = "HTTP " + std::to_string(r.status) + (excerpt.empty() ? "" : ": " + excerpt);
        return f;
    }
    try {
        const auto* data = reinterpret_cast<const std::uint8_t*>(r.body.data());
        Texture t = Texture::decode(std::span<const std::uint8_t>(data, r.body.size()), name);
        if ((limits.maxWidth > 0 && t.width() > limits.maxWidth) || (limits.maxHeight > 0 && t.height() > limits.maxHeight)) {
            f.error = "the picture is " + std::to_string(t.width()) + " x " + std::to_string(t.height()) +
                      ", larger than the " + std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) +
                      " asked for";
            return f;
        }
        (void)t.pixels();
        f.texture = std::move(t);
    } catch (const ContentError& e) {
        f.error = e.what();
    }
    return f;
}

} // namespace zq
