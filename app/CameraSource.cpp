/*
 * Chooses a camera backend by what the argument is on disk: a folder, then a device, and a video
 * file for whatever else exists. The host gets factories, so no camera is opened until it calls
 * them.
 */
#include "app/CameraSource.h"

#include "platform/backends/opencv/FeatureRecogniser.h"
#include "platform/backends/opencv/VideoFileCamera.h"
#include "platform/backends/v4l2/V4l2Camera.h"
#include "platform/desktop/PictureFolderCamera.h"
#include "platform/host/Host.h"

#include <filesystem>
#include <stdexcept>

namespace zq::app {

std::unique_ptr<CameraBackend> makeCameraSource(const std::string& argument)
{
    namespace fs = std::filesystem;
    fs::path p(argument);
    std::error_code ec;
    // The error_code overloads answer false on a file system error instead of throwing.
    if (fs::is_directory(p, ec))
        return std::make_unique<PictureFolderCamera>(p);
    // The prefix sends even an absent /dev/video9 to V4l2Camera, past the existence test below.
    if (argument.starts_with("/dev/video") || fs::is_character_file(p, ec))
        return std::make_unique<V4l2Camera>(p);
    if (!fs::exists(p, ec))
        throw std::runtime_error("--camera " + argument + ": no such folder, video file or video device");
    return std::make_unique<cvb::VideoFileCamera>(p);
}

void useCameraSource(HostDef& def, const std::string& argument)
{
    // Captures a copy, since the factory may run after the caller's string is gone.
    def.camera = [argument] { return makeCameraSource(argument); };
    def.recogniser = [] { return std::make_shared<cvb::FeatureRecogniser>(); };
}

} // namespace zq::app
