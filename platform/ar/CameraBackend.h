#pragma once

#include "platform/ar/FocusMode.h"
#include "platform/engine/Texture.h"

#include <memory>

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
};

} // namespace zq
