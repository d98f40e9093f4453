/*
 * Turns a --camera argument into a camera backend and puts that camera and the feature recogniser
 * into the host's slots. What the argument names on disk decides between a picture folder, a video
 * device and a video file. A lens file, when given, wraps the opened camera in one that carries
 * the calibration.
 */
#include "app/CameraSource.h"

#include "platform/ar/LensFile.h"
#include "platform/backends/vision/VisionModule.h"
#include "platform/desktop/PictureFolderCamera.h"
#include "platform/host/Host.h"
#include "platform/host/Modules.h"

#include <filesystem>
#include <stdexcept>

namespace zq::app {

namespace {

std::unique_ptr<CameraBackend> openSource(const std::string& argument)
{
    namespace fs = std::filesystem;
    fs::path p(argument);
    std::error_code ec;
    if (fs::is_directory(p, ec))
        return std::make_unique<PictureFolderCamera>(p);
    // Tested before existence, so a /dev/video name goes to the device opener even when nothing is
    // there. The second test lets in character devices under other names.
    if (argument.starts_with("/dev/video") || fs::is_character_file(p, ec))
        return module<VisionModule>("--camera with a video device").openVideoDevice(p);
    if (!fs::exists(p, ec))
        throw std::runtime_error("--camera " + argument + ": no such folder, video file or video device");
    return module<VisionModule>("--camera with a video file").openVideoFile(p);
}

} // namespace

std::unique_ptr<CameraBackend> makeCameraSource(const std::string& argument,
                                                const std::optional<std::filesystem::path>& lensFile)
{
    // The lens file is read first: a bad one is reported before a device is opened.
    std::optional<LensCalibration> lens;
    if (lensFile)
        lens = readLensFile(*lensFile);
    auto camera = openSource(argument);
    if (!lens)
        return camera;
    return std::make_unique<CalibratedCamera>(std::move(camera), std::move(*lens));
}

void useCameraSource(HostDef& def, const std::string& argument, const std::optional<std::filesystem::path>& lensFile)
{
    // Both values are captured by copy because the host calls this after the function has
    // returned, when references to the arguments could dangle.
    def.camera = [argument, lensFile] { return makeCameraSource(argument, lensFile); };
    // Opened here, so that a missing module is reported before anything else is set up.
    const VisionModule& vision = module<VisionModule>("--camera (the feature recogniser)");
    // The reference leads to the module itself, not to a local object, so the module has to
    // outlive this slot.
    def.recogniser = [&vision] { return vision.makeRecogniser(); };
}

} // namespace zq::app
