#pragma once

#include "platform/ar/CameraBackend.h"

#include <memory>

namespace zq {

// The phone's rear camera in a browser page: getUserMedia through the page's camera script
// (web/camera.js). Opening asks for the stream (the browser may ask the player first) and closing
// ends it, so the camera's light goes off whenever the game stops the camera. The torch goes
// through the video track's torch constraint; a phone whose track has none refuses it.
class BrowserCamera : public CameraBackend
{
public:
    bool open() override;
    void close() override;
    bool setFocusMode(FocusMode m) override;
    bool setTorch(bool on) override;
    // The stream's latest frame (RGBA); null until the first one arrives.
    std::shared_ptr<const Texture> grab() override;
    std::string describe() const override { return "the browser's camera"; }

    // The page's camera permission: 0 not known yet, 1 granted, 2 refused (the player said no to
    // the browser's question, or took it back in its settings). The page tells the player.
    static int permission();

private:
    long serial_ = 0;
    std::shared_ptr<const Texture> latest_;
};

} // namespace zq
