#pragma once

#include "platform/ar/CameraFrame.h"
#include "platform/ar/FocusMode.h"
#include "platform/assets/Texture.h"

#include <memory>
#include <optional>
#include <string>

namespace zq {

// The device side of the camera: a phone port implements this against the platform's camera API.
// Each call says whether the device did what was asked.
class CameraBackend
{
public:
    virtual ~CameraBackend() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool setFocusMode(FocusMode m) = 0;
    virtual bool setTorch(bool on) = 0;
    // The latest picture while open; null when the backend has none to give.
    virtual std::shared_ptr<const Texture> grab() = 0;
    // The lens of the pictures grab() gives, when the device knows it.
    virtual std::optional<CameraIntrinsics> intrinsics() const { return std::nullopt; }
    // A short description for the transcript ("pictures in walk", "/dev/video0").
    virtual std::string describe() const { return "camera"; }
};

} // namespace zq
