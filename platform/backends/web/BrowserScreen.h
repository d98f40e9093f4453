#pragma once

#include "platform/services/Application.h"

namespace zq {

// The page's screen: held in the orientation the app asks for (the Screen Orientation API, which
// a phone's browser grants in full screen only; a refusal is quiet) and kept on while the game
// runs (a screen wake lock, asked for again whenever the page is shown again).
struct BrowserScreen
{
    static void holdOrientation(ScreenOrientation o);
    static void keepAwake(bool on);
};

} // namespace zq
