/*
 * Delivers a video device's frames as RGBA textures and sets its focus and torch controls, all
 * through libv4l2. open() settles format and size with the device and sizes buffer_ to match;
 * grab() then reads one RGB frame into that buffer and widens it. The methods share fd_, where a
 * negative value means closed: frames and controls are then refused. Control requests pass through
 * setControl(), which first asks hasControl() whether the device offers the control.
 */
#include "platform/backends/v4l2/V4l2Camera.h"

#include <libv4l2.h>
#include <linux/videodev2.h>

#include <fcntl.h>
#include <sys/select.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zq {

V4l2Camera::V4l2Camera(std::filesystem::path device, int width, int height)
    : device_(std::move(device)), width_(width), height_(height)
{
    // With an error code the check returns false rather than throwing, so a missing path and one
    // that cannot be examined both end in the exception below.
    std::error_code ec;
    if (!std::filesystem::is_character_file(device_, ec))
        throw std::runtime_error("there is no video device " + device_.string());
}

V4l2Camera::~V4l2Camera()
{
    close();
}

bool V4l2Camera::open()
{
    // A second open() keeps the running handle and the size already agreed on.
    if (fd_ >= 0)
        return true;
    fd_ = v4l2_open(device_.c_str(), O_RDWR);
    if (fd_ < 0)
        return false;
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<unsigned>(width_);
    fmt.fmt.pix.height = static_cast<unsigned>(height_);
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may succeed and still put another pixel format into fmt, so the answer is checked
    // too: grab() relies on three bytes a pixel.
    if (v4l2_ioctl(fd_, VIDIOC_S_FMT, &fmt) < 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        close();
        return false;
    }
    // The device may have chosen another size.
    width_ = static_cast<int>(fmt.fmt.pix.width);
    // These keep the device's answer, so opening again after close() asks for that size, not the
    // constructor's.
    height_ = static_cast<int>(fmt.fmt.pix.height);
    // Exactly one frame without row padding: 640 x 480 gives 921600 bytes.
    buffer_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 0);
    return true;
}

void V4l2Camera::close()
{
    if (fd_ >= 0)
        v4l2_close(fd_);
    fd_ = -1;
}

std::shared_ptr<const Texture> V4l2Camera::grab()
{
    if (fd_ < 0)
        return nullptr;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd_, &fds);
    // Blocks the caller for at most one second; a timeout and an error both yield null.
    timeval wait{1, 0};
    if (select(fd_ + 1, &fds, nullptr, nullptr, &wait) <= 0)
        return nullptr;
    ssize_t n = v4l2_read(fd_, buffer_.data(), buffer_.size());
    // The size is cast to signed so that a failed read (-1) compares as smaller; unsigned, it
    // would pass as a huge count.
    if (n < static_cast<ssize_t>(buffer_.size()))
        return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Three bytes become four: pixel 2 is read from bytes 6 to 8 and written to 8 to 11, with full
    // alpha.
    for (size_t i = 0, j = 0; i < buffer_.size(); i += 3, j += 4) {
        rgba[j] = buffer_[i];
        rgba[j + 1] = buffer_[i + 1];
        rgba[j + 2] = buffer_[i + 2];
        rgba[j + 3] = 255;
    }
    // frames_ counts delivered frames and close() does not reset it, so names go on counting after
    // the device is reopened.
    return std::make_shared<const Texture>("frame" + std::to_string(frames_++), width_, height_,
                                           std::move(rgba));
}

bool V4l2Camera::hasControl(unsigned id) const
{
    if (fd_ < 0)
        return false;
    v4l2_queryctrl q{};
    q.id = id;
    return v4l2_ioctl(fd_, VIDIOC_QUERYCTRL, &q) == 0 && !(q.flags & V4L2_CTRL_FLAG_DISABLED);
}

// Does not check fd_ itself; setFocusMode() calls it after hasControl() has succeeded. A failed
// query gives 0.
int V4l2Camera::controlLimit(unsigned id, bool maximum) const
{
    v4l2_queryctrl q{};
    q.id = id;
    if (v4l2_ioctl(fd_, VIDIOC_QUERYCTRL, &q) != 0)
        return 0;
    return maximum ? q.maximum : q.minimum;
}

bool V4l2Camera::setControl(unsigned id, int value) const
{
    if (!hasControl(id))
        return false;
    v4l2_control c{};
    c.id = id;
    c.value = value;
    return v4l2_ioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
}

bool V4l2Camera::setFocusMode(FocusMode m)
{
    switch (m) {
    case FocusMode::Normal:
        return fd_ >= 0; // the device's own default: nothing to change
    case FocusMode::ContinuousAuto:
        return setControl(V4L2_CID_FOCUS_AUTO, 1);
    case FocusMode::TriggerAuto:
        // Continuous autofocus goes off before the single run starts; if that is refused, the run
        // is not started.
        return setControl(V4L2_CID_FOCUS_AUTO, 0) && setControl(V4L2_CID_AUTO_FOCUS_START, 1);
    // The absolute control is looked for first, so a device without it keeps its autofocus
    // setting.
    case FocusMode::Infinity:
    case FocusMode::Macro:
        // The absolute focus control runs from near (minimum) to far (maximum) on most webcams.
        return hasControl(V4L2_CID_FOCUS_ABSOLUTE) && setControl(V4L2_CID_FOCUS_AUTO, 0) &&
               setControl(V4L2_CID_FOCUS_ABSOLUTE,
                          controlLimit(V4L2_CID_FOCUS_ABSOLUTE, m == FocusMode::Infinity));
    }
    return false;
}

bool V4l2Camera::setTorch(bool on)
{
    return setControl(V4L2_CID_FLASH_LED_MODE, on ? V4L2_FLASH_LED_MODE_TORCH : V4L2_FLASH_LED_MODE_NONE);
}

} // namespace zq
