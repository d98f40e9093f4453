#include "platform/backends/web/BrowserScreen.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zq_screen_orientation, (int kind), { if (window.zqDevice) window.zqDevice.orientation(kind); });
EM_JS(void, zq_screen_awake, (int on), { if (window.zqDevice) window.zqDevice.keepAwake(!!on); });
// clang-format on

namespace zq {

void BrowserScreen::holdOrientation(ScreenOrientation o)
{
    // The page's numbering: portrait, upside down, landscape left, landscape right, free.
    switch (o) {
    case ScreenOrientation::Portrait:
        zq_screen_orientation(0);
        return;
    case ScreenOrientation::PortraitUpsideDown:
        zq_screen_orientation(1);
        return;
    case ScreenOrientation::LandscapeLeft:
        zq_screen_orientation(2);
        return;
    case ScreenOrientation::LandscapeRight:
        zq_screen_orientation(3);
        return;
    case ScreenOrientation::AutoRotation:
        zq_screen_orientation(4);
        return;
    }
}

void BrowserScreen::keepAwake(bool on)
{
    zq_screen_awake(on ? 1 : 0);
}

} // namespace zq
