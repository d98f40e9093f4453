#pragma once

#include "platform/services/ShareSheet.h"

namespace zq {

// The browser's share sheet: the Web Share API with the files where the browser can share them
// (a phone), else each file downloaded (a desktop browser). The page's script (web/device.js)
// does either; the share needs the player's tap to be recent, which it is: the game shares within
// a few frames of the tap that asked for it.
class WebShareSheet : public ShareSheet
{
public:
    void show(Engine& e, const ShareRequest& request) override;
};

} // namespace zq
