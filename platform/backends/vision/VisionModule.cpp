/*
 * Fills one constant table of functions through which a host reaches the cameras, recogniser, sign
 * rating and lens calibration without naming their classes. The same table goes out by
 * visionModule() and by the module entry macro at the end.
 */
#include "platform/backends/vision/VisionModule.h"

#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/FeatureRecogniser.h"
#include "platform/backends/opencv/LensCalibrator.h"
#include "platform/backends/opencv/VideoFileCamera.h"
#include "platform/backends/v4l2/V4l2Camera.h"
#include "platform/host/Modules.h"

namespace zq {

namespace {

// The entries are matched to the struct's fields by position, so they must keep its order. The
// lambdas capture nothing, which lets them convert to plain function pointers.
const VisionModule kVision{
    VisionModule::kAbi,
    [](const std::filesystem::path& file) -> std::unique_ptr<CameraBackend> {
        return std::make_unique<cvb::VideoFileCamera>(file);
    },
    [](const std::filesystem::path& device) -> std::unique_ptr<CameraBackend> {
        return std::make_unique<V4l2Camera>(device);
    },
    []() -> std::shared_ptr<Recogniser> { return std::make_shared<cvb::FeatureRecogniser>(); },
    [](const std::vector<std::pair<std::string, const Texture*>>& pictures) { return cvb::rateSigns(pictures); },
    [](const cvb::SignSetRating& r) { return r.table(); },
    [](const std::vector<const Texture*>& pictures, int cols, int rows, std::vector<bool>* found) {
        // Each picture is dereferenced unchecked, so none may be null.
        std::vector<cv::Mat> greys;
        for (const Texture* t : pictures)
            greys.push_back(cvb::greyOf(*t));
        return cvb::calibrateFromChessboards(greys, {cols, rows}, found);
    },
};

} // namespace

const VisionModule& visionModule()
{
    return kVision;
}

} // namespace zq

ZQ_MODULE_ENTRY(vision, zq::kVision)
