/*
 * Passes orientation and wake lock requests to the page's window.zqDevice object through two small
 * JavaScript functions. When the page has no such object, both calls do nothing.
 */
#include "platform/backends/web/BrowserScreen.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zq_screen_orientation, (int kind), { if (window.zqDevice) window.zqDevice.orientation(kind); });
// The flag crosses over as a number, and the double negation gives the page a real true or false.
EM_JS(void, zq_screen_awake, (int on), { if (window.zqDevice) window.zqDevice.keepAwake(!!on); });
// clang-format on

namespace zq {

void BrowserScreen::holdOrientation(ScreenOrientation o)
{
    // The page numbers them as the enumeration does.
    static_assert(static_cast<int>(ScreenOrientation::Portrait) == 0 &&
                  static_cast<int>(ScreenOrientation::PortraitUpsideDown) == 1 &&
                  static_cast<int>(ScreenOrientation::LandscapeLeft) == 2 &&
                  static_cast<int>(ScreenOrientation::LandscapeRight) == 3 &&
                  static_cast<int>(ScreenOrientation::AutoRotation) == 4);
    zq_screen_orientation(static_cast<int>(o));
}

void BrowserScreen::keepAwake(bool on)
{
    zq_screen_awake(on ? 1 : 0);
}

} // namespace zq
