#pragma once

#include "platform/ar/LensFile.h"
#include "platform/backends/opencv/SignRating.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq {

class CameraBackend;
class Recogniser;

// The module zandor-vision.so: OpenCV's feature recogniser, sign rating and lens calibration, and
// the real camera sources (video files through OpenCV, webcams through Video4Linux2). See Modules.h.
struct VisionModule
{
    static constexpr const char* kName = "vision";
    static constexpr int kAbi = 2;
    int abi;
    // Both throw std::runtime_error with a message for the user when the source cannot be opened.
    std::unique_ptr<CameraBackend> (*openVideoFile)(const std::filesystem::path& file);
    std::unique_ptr<CameraBackend> (*openVideoDevice)(const std::filesystem::path& device);
    std::shared_ptr<Recogniser> (*makeRecogniser)();
    cvb::SignSetRating (*rateSigns)(const std::vector<std::pair<std::string, const Texture*>>& pictures);
    std::string (*ratingTable)(const cvb::SignSetRating& rating);
    // The lens from pictures of a chessboard of cols x rows inner corners (zandor calibrate); found
    // gets whether the board was found in each. Throws std::runtime_error with a message for the user.
    LensCalibration (*calibrateLens)(const std::vector<const Texture*>& pictures, int cols, int rows,
                                     std::vector<bool>* found);
};

// The module's struct, for a program that links the backends statically.
const VisionModule& visionModule();

} // namespace zq
