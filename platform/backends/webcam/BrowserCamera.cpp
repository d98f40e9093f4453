/*
 * Passes camera control to the page's script object and turns that script's newest frame into a
 * texture. Where the page has no such script, open, torch and focus report a refusal and grab
 * reports no frame. Pixels move only in grab, which asks for the frame's serial first and copies
 * when it differs from the one kept.
 */
#include "platform/backends/webcam/BrowserCamera.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

// The page's camera script keeps the stream and its latest frame; these reach it.
// clang-format off
EM_JS(int, zq_cam_open, (), { return window.zqCamera ? window.zqCamera.open() : 0; });
EM_JS(void, zq_cam_close, (), { if (window.zqCamera) window.zqCamera.close(); });
EM_JS(int, zq_cam_torch, (int on), { return window.zqCamera ? window.zqCamera.torch(!!on) : 0; });
EM_JS(int, zq_cam_focus, (int continuous), { return window.zqCamera ? window.zqCamera.focus(!!continuous) : 0; });
// Serial 0 stands for no frame, and grab stops on it before the size and copy calls below, which
// use the script object untested.
EM_JS(double, zq_cam_serial, (), { return window.zqCamera ? window.zqCamera.capture() : 0; });
EM_JS(int, zq_cam_width, (), { return window.zqCamera.width; });
EM_JS(int, zq_cam_height, (), { return window.zqCamera.height; });
EM_JS(void, zq_cam_copy, (std::uint8_t* out), { window.zqCamera.copyFrame(HEAPU8, out); });
EM_JS(int, zq_cam_permission, (), { return window.zqCamera ? window.zqCamera.permission : 0; });
// clang-format on

namespace zq {

bool BrowserCamera::open()
{
    return zq_cam_open() != 0;
}

int BrowserCamera::permission()
{
    return zq_cam_permission();
}

void BrowserCamera::close()
{
    zq_cam_close();
}

bool BrowserCamera::setFocusMode(FocusMode m)
{
    // Browsers give a focus mode only as continuous or a single shot; normal is the device's own.
    switch (m) {
    case FocusMode::Normal:
        return true;
    case FocusMode::ContinuousAuto:
        return zq_cam_focus(1) != 0;
    case FocusMode::TriggerAuto:
        return zq_cam_focus(0) != 0;
    case FocusMode::Infinity:
    case FocusMode::Macro:
        return false;
    }
    return false;
}

bool BrowserCamera::setTorch(bool on)
{
    return zq_cam_torch(on ? 1 : 0) != 0;
}

std::shared_ptr<const Texture> BrowserCamera::grab()
{
    const long serial = static_cast<long>(zq_cam_serial());
    if (serial == 0)
        return nullptr;
    // An unchanged serial skips the copy and gives back the same texture object as last time.
    if (serial != serial_) {
        const int w = zq_cam_width(), h = zq_cam_height();
        // Four bytes a pixel, so 640 x 480 takes 1,228,800; the cast comes first so that the
        // product is not computed in int.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        zq_cam_copy(rgba.data());
        latest_ = std::make_shared<const Texture>("camera", w, h, std::move(rgba));
        serial_ = serial;
    }
    return latest_;
}

} // namespace zq
