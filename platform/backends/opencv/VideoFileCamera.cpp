/*
 * Opens a video file through OpenCV on construction and hands out its frames in order, one per
 * grab().
 */
#include "platform/backends/opencv/VideoFileCamera.h"

#include "platform/backends/opencv/CvImage.h"

#include <opencv2/videoio.hpp>

#include <stdexcept>

namespace zq::cvb {

VideoFileCamera::VideoFileCamera(std::filesystem::path file) : file_(std::move(file))
{
    // VideoCapture also accepts stream addresses and image-sequence patterns, so the path must
    // name a real file first.
    if (!std::filesystem::is_regular_file(file_))
        throw std::runtime_error("no video file " + file_.string());
    video_ = std::make_unique<cv::VideoCapture>(file_.string());
    if (!video_->isOpened())
        throw std::runtime_error(file_.string() + " cannot be read as a video");
}

// Defined here because unique_ptr needs the complete cv::VideoCapture to delete it, and the header
// only declares it.
VideoFileCamera::~VideoFileCamera() = default;

std::shared_ptr<const Texture> VideoFileCamera::grab()
{
    cv::Mat bgr;
    if (!video_->read(bgr) || bgr.empty())
        return nullptr;
    return std::make_shared<const Texture>(textureOf(bgr, "frame" + std::to_string(frames_++)));
}

} // namespace zq::cvb
