#pragma once

#include "platform/ar/CameraBackend.h"

#include <set>

namespace zq {

// A camera without hardware for tests and the headless runner. What the device can do is set by
// the host: whether it has a torch, which focus modes it refuses, and an optional fixed picture.
class HeadlessCamera : public CameraBackend
{
public:
    explicit HeadlessCamera(bool hasTorch = true) : hasTorch_(hasTorch) {}

    void setHasTorch(bool has) { hasTorch_ = has; }
    bool hasTorch() const { return hasTorch_; }
    void setFocusModeSupported(FocusMode m, bool supported);
    void setCanOpen(bool can) { canOpen_ = can; }
    void setPicture(std::shared_ptr<const Texture> p) { picture_ = std::move(p); }
    // The lens the device says its pictures are taken through; none by default.
    void setIntrinsics(std::optional<CameraIntrinsics> k) { intrinsics_ = k; }

    bool open() override { return canOpen_; }
    void close() override {}
    bool setFocusMode(FocusMode m) override { return unsupported_.count(m) == 0; }
    bool setTorch(bool on) override { return !on || hasTorch_; }
    std::shared_ptr<const Texture> grab() override { return picture_; }
    std::optional<CameraIntrinsics> intrinsics() const override { return intrinsics_; }

private:
    bool hasTorch_;
    bool canOpen_ = true;
    std::set<FocusMode> unsupported_;
    std::shared_ptr<const Texture> picture_;
    std::optional<CameraIntrinsics> intrinsics_;
};

} // namespace zq
