#pragma once

#include "platform/ar/CameraBackend.h"

#include <filesystem>
#include <memory>

namespace cv {
class VideoCapture;
}

namespace zq::cvb {

// A video file played as the camera, one video frame per engine frame; after the last frame the
// camera shows nothing. Focus and torch are not there to be set.
class VideoFileCamera : public CameraBackend
{
public:
    // Throws std::runtime_error when the file cannot be opened as a video.
    explicit VideoFileCamera(std::filesystem::path file);
    ~VideoFileCamera() override;

    bool open() override { return true; }
    void close() override {}
    bool setFocusMode(FocusMode) override { return false; }
    bool setTorch(bool) override { return false; }
    std::shared_ptr<const Texture> grab() override;
    std::string describe() const override { return "video " + file_.filename().string(); }

private:
    std::filesystem::path file_;
    std::unique_ptr<cv::VideoCapture> video_;
    long frames_ = 0;
};

} // namespace zq::cvb
