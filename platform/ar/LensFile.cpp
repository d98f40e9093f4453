/*
 * Reads and writes lens calibrations as JSON and lends them to a camera that has none of its own.
 * Reading checks every value it takes and throws with the file's name, so a returned calibration
 * has a usable size and focal lengths. CalibratedCamera notes the size of each picture it grabs,
 * and intrinsics() scales the calibration to that size, so its answer belongs to the last picture
 * grabbed.
 */
#include "platform/ar/LensFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zq {

// The cross products compare the two shapes without dividing, in double so that large sizes do not
// overflow an int. For a 640 x 480 calibration, 321 x 240 gives |154080 - 153600| = 480, within
// 640, and passes; 1280 x 720 gives 153600, above 1280, and yields none.
std::optional<CameraIntrinsics> LensCalibration::forPicture(int w, int h) const
{
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0)
        return std::nullopt;
    // Same shape: width / height alike to a pixel's worth.
    if (std::abs(double(w) * height - double(h) * width) > double(std::max(width, w)))
        return std::nullopt;
    // One factor serves both axes because the shapes agree: at 320 x 240, a 640 x 480 calibration
    // gets k = 0.5 and an fx of 612.4 becomes 306.2.
    const float k = float(w) / float(width);
    return CameraIntrinsics{intrinsics.fx * k, intrinsics.fy * k, intrinsics.cx * k, intrinsics.cy * k};
}

LensCalibration readLensFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("lens file " + file.string() + ": cannot be read");
    nlohmann::json j;
    try {
        in >> j;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("lens file " + file.string() + ": not JSON (" + e.what() + ")");
    }
    auto number = [&](const char* key) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number())
            throw std::runtime_error("lens file " + file.string() + ": \"" + key + "\" must be a number");
        const double v = j[key].get<double>();
        if (!std::isfinite(v))
            throw std::runtime_error("lens file " + file.string() + ": \"" + key + "\" is not finite");
        return v;
    };
    LensCalibration l;
    const double w = number("width"), h = number("height");
    // Tested while still double, so that the casts to int lose nothing: 640.5 is refused, not cut
    // to 640.
    if (w < 1 || h < 1 || w > 65536 || h > 65536 || w != std::floor(w) || h != std::floor(h))
        throw std::runtime_error("lens file " + file.string() + ": width and height must be whole pixels");
    l.width = int(w);
    l.height = int(h);
    l.intrinsics = {float(number("fx")), float(number("fy")), float(number("cx")), float(number("cy"))};
    if (!(l.intrinsics.fx > 0 && l.intrinsics.fy > 0))
        throw std::runtime_error("lens file " + file.string() + ": fx and fy must be above 0");
    // The calls to number() above have already refused a document that is not an object. The
    // distortion and rms entries are optional; left out, they stay an empty list and 0.
    if (j.contains("distortion")) {
        if (!j["distortion"].is_array())
            throw std::runtime_error("lens file " + file.string() + ": \"distortion\" must be a list of numbers");
        for (const auto& v : j["distortion"]) {
            if (!v.is_number())
                throw std::runtime_error("lens file " + file.string() + ": \"distortion\" must be a list of numbers");
            l.distortion.push_back(v.get<double>());
        }
    }
    if (j.contains("rms"))
        l.rms = number("rms");
    return l;
}

// The intrinsics are floats widened to double for JSON, so 612.4 is written as 612.4000244140625;
// reading narrows it back to the same float.
void writeLensFile(const LensCalibration& l, const std::filesystem::path& file)
{
    nlohmann::json j{{"width", l.width},         {"height", l.height},        {"fx", l.intrinsics.fx},
                     {"fy", l.intrinsics.fy},    {"cx", l.intrinsics.cx},     {"cy", l.intrinsics.cy},
                     {"distortion", l.distortion}, {"rms", l.rms}};
    std::ofstream out(file);
    out << j.dump(2) << "\n";
    if (!out)
        throw std::runtime_error("lens file " + file.string() + ": cannot be written");
}

CalibratedCamera::CalibratedCamera(std::unique_ptr<CameraBackend> camera, LensCalibration lens)
    : camera_(std::move(camera)), lens_(std::move(lens))
{
}

std::shared_ptr<const Texture> CalibratedCamera::grab()
{
    auto p = camera_->grab();
    // A grab without a picture keeps the size of the one before.
    if (p) {
        width_ = p->width();
        height_ = p->height();
    }
    return p;
}

std::optional<CameraIntrinsics> CalibratedCamera::intrinsics() const
{
    // Before the first picture the calibrated size stands in, which gives the lens unscaled.
    return lens_.forPicture(width_ > 0 ? width_ : lens_.width, height_ > 0 ? height_ : lens_.height);
}

std::string CalibratedCamera::describe() const
{
    std::ostringstream s;
    s << camera_->describe() << ", lens fx " << lens_.intrinsics.fx << " at " << lens_.width << " x " << lens_.height;
    return s.str();
}

} // namespace zq
