// Answers of picture requests: whatever the body, the status and the type, reading the answer
// never crashes, and a picture it gives is decoded in full and within the size limits.

#include "fuzz/FuzzSupport.h"

#include "platform/services/HttpClient.h"
#include "platform/services/PictureFetch.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the status and the declared type; the rest is the body.
    static const long statuses[] = {200, 201, 204, 301, 403, 404, 500};
    static const char* types[] = {"image/png", "image/jpeg", "image/gif", "text/plain"};
    HttpResponse r;
    r.status = statuses[data[0] % 7];
    r.headers.emplace_back("Content-Type", types[(data[0] / 7) % 4]);
    r.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const FetchedPicture p = readFetchedPicture(r, "fuzz");
    if (p.ok()) {
        if (r.status < 200 || r.status >= 300)
            fuzz::fail("a picture from an answer outside 2xx");
        if (p.texture.width() < 1 || p.texture.width() > Texture::kMaxSide || p.texture.height() < 1 ||
            p.texture.height() > Texture::kMaxSide)
            fuzz::fail("a picture outside the size limits");
        if (p.texture.pixels().size() != static_cast<size_t>(p.texture.width()) * p.texture.height() * 4)
            fuzz::fail("a picture whose pixels do not fill it");
    }
    return 0;
}
