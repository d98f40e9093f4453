#include "platform/backends/web/BrowserLinkOpener.h"

#include <emscripten.h>

namespace zq {

namespace {

EM_JS(int, zq_open_link, (const char* link), {
    // With noopener the call returns null even when the tab opened: only a throw is a failure.
    try {
        window.open(UTF8ToString(link), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});

} // namespace

bool BrowserLinkOpener::open(const std::string& link, std::string& whyNot)
{
    if (zq_open_link(link.c_str()))
        return true;
    whyNot = "the browser did not open " + link;
    return false;
}

} // namespace zq
