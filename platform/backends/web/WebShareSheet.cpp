#include "platform/backends/web/WebShareSheet.h"

#include "platform/core/FileRead.h"

#include <emscripten.h>

#include <cstdint>

// clang-format off
EM_JS(void, zq_share_begin, (const char* subject, const char* text), {
  window.zqDevice.shareBegin(UTF8ToString(subject), UTF8ToString(text));
});
EM_JS(void, zq_share_file, (const char* name, const char* type, const std::uint8_t* bytes, int size), {
  window.zqDevice.shareFile(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, zq_share_end, (), { window.zqDevice.shareEnd(); });
// clang-format on

namespace zq {

namespace {

// The request names no type; a receiving app (and the browser's check of what it may share) needs
// one, so it follows the file's extension.
const char* typeOf(const std::filesystem::path& file)
{
    const std::string ext = file.extension().string();
    if (ext == ".png" || ext == ".PNG")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".JPG" || ext == ".JPEG")
        return "image/jpeg";
    return "application/octet-stream";
}

} // namespace

void WebShareSheet::show(Engine& e, const ShareRequest& request)
{
    e.log().info(describeShare(request));
    zq_share_begin(request.subject.c_str(), request.text.c_str());
    for (const auto& f : request.files) {
        std::string bytes;
        try {
            bytes = readRegularFile(f);
        } catch (const std::exception& ex) {
            e.log().warning(std::string("share: ") + ex.what());
            continue;
        }
        zq_share_file(f.filename().string().c_str(), typeOf(f),
                      reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    }
    zq_share_end();
}

} // namespace zq
