#include "app/CameraSource.h"

#include "platform/backends/vision/VisionModule.h"
#include "platform/desktop/PictureFolderCamera.h"
#include "platform/host/Host.h"
#include "platform/host/Modules.h"

#include <filesystem>
#include <stdexcept>

namespace zq::app {

std::unique_ptr<CameraBackend> makeCameraSource(const std::string& argument)
{
    namespace fs = std::filesystem;
    fs::path p(argument);
    std::error_code ec;
    if (fs::is_directory(p, ec))
        return std::make_unique<PictureFolderCamera>(p);
    if (argument.starts_with("/dev/video") || fs::is_character_file(p, ec))
        return module<VisionModule>("--camera with a video device").openVideoDevice(p);
    if (!fs::exists(p, ec))
        throw std::runtime_error("--camera " + argument + ": no such folder, video file or video device");
    return module<VisionModule>("--camera with a video file").openVideoFile(p);
}

void useCameraSource(HostDef& def, const std::string& argument)
{
    def.camera = [argument] { return makeCameraSource(argument); };
    // Opened here, so that a missing module is reported before anything else is set up.
    const VisionModule& vision = module<VisionModule>("--camera (the feature recogniser)");
    def.recogniser = [&vision] { return vision.makeRecogniser(); };
}

} // namespace zq::app
