#pragma once

#include "platform/ar/CameraBackend.h"
#include "platform/ar/CameraFrame.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// A camera's lens as measured by calibration (`zandor calibrate`), for cameras that do not tell
// their own (a webcam through V4L2, a video file, a folder of pictures). A JSON file:
//
//   {"width": 640, "height": 480, "fx": 612.4, "fy": 611.9, "cx": 318.2, "cy": 243.7,
//    "distortion": [k1, k2, p1, p2, k3], "rms": 0.31}
//
// width and height are the size of the pictures it was measured on; pictures of another size with
// the same shape (a camera that scales its output) get the lens scaled to them.
struct LensCalibration
{
    int width = 0, height = 0;
    CameraIntrinsics intrinsics;
    std::vector<double> distortion; // OpenCV's order; kept for tools, the recogniser ignores it
    double rms = 0;                 // reprojection error of the calibration, pixels

    // The lens for pictures of that size; none when their shape differs from the calibrated one.
    std::optional<CameraIntrinsics> forPicture(int pictureWidth, int pictureHeight) const;
};

// Throws std::runtime_error naming the file and what is wrong with it.
LensCalibration readLensFile(const std::filesystem::path& file);
void writeLensFile(const LensCalibration& lens, const std::filesystem::path& file);

// A camera whose lens comes from a calibration: everything else is the wrapped camera's.
class CalibratedCamera : public CameraBackend
{
public:
    CalibratedCamera(std::unique_ptr<CameraBackend> camera, LensCalibration lens);

    bool open() override { return camera_->open(); }
    void close() override { camera_->close(); }
    bool setFocusMode(FocusMode m) override { return camera_->setFocusMode(m); }
    bool setTorch(bool on) override { return camera_->setTorch(on); }
    std::shared_ptr<const Texture> grab() override;
    std::optional<CameraIntrinsics> intrinsics() const override;
    std::string describe() const override;

private:
    std::unique_ptr<CameraBackend> camera_;
    LensCalibration lens_;
    int width_ = 0, height_ = 0; // of the last picture
};

} // namespace zq
