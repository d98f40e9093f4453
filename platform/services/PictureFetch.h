#pragma once

#include "platform/assets/Texture.h"
#include "platform/services/HttpClient.h"

#include <string>

namespace zq {

// What a picture request gave: the decoded picture, or why there is none.
struct FetchedPicture
{
    Texture texture;   // decoded in full when ok
    std::string error; // empty when ok
    bool ok() const { return error.empty(); }
};

// What a picture answer may be: the secrets its texts are cleaned of, and the largest picture
// taken (0: up to Texture::kMaxSide).
struct PictureLimits
{
    std::vector<std::string> secrets;
    int maxWidth = 0, maxHeight = 0;
};

// Reads the answer of a picture request: a failed transfer, a status outside 2xx ("HTTP 403: "
// and the start of the body's text, the secrets redacted before it is cut), a picture larger than
// the limits (refused from its header, before its pixels take memory) or a body that is no
// complete PNG, JPEG or GIF picture is an error; otherwise the picture, decoded in full so that
// damaged data shows here and not when it is drawn.
FetchedPicture readFetchedPicture(const HttpResponse& r, const std::string& name, const PictureLimits& limits = {});

} // namespace zq
