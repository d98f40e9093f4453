#pragma once

#include "platform/ar/CameraBackend.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zq {

// A webcam through Video4Linux2 (libv4l2 converts whatever the device delivers to RGB). The
// device opens when the camera starts and closes when it stops. Focus modes and the torch go to
// the device's controls where it has them and are refused otherwise.
class V4l2Camera : public CameraBackend
{
public:
    // Throws std::runtime_error when there is no such device.
    explicit V4l2Camera(std::filesystem::path device, int width = 640, int height = 480);
    ~V4l2Camera() override;
    V4l2Camera(const V4l2Camera&) = delete;
    V4l2Camera& operator=(const V4l2Camera&) = delete;

    bool open() override;
    void close() override;
    bool setFocusMode(FocusMode m) override;
    bool setTorch(bool on) override;
    std::shared_ptr<const Texture> grab() override;
    std::string describe() const override { return "webcam " + device_.string(); }

private:
    bool hasControl(unsigned id) const;
    bool setControl(unsigned id, int value) const;
    int controlLimit(unsigned id, bool maximum) const;

    std::filesystem::path device_;
    int width_, height_;
    int fd_ = -1;
    std::vector<unsigned char> buffer_;
    long frames_ = 0;
};

} // namespace zq
