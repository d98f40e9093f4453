#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zq {
class CameraBackend;
struct HostDef;
} // namespace zq

namespace zq::app {

// The camera a --camera argument names: a folder of pictures (one a frame), a video device
// (/dev/video0, a webcam) or a video file. Throws std::runtime_error with a message for the user
// when it names none of these or cannot be opened.
// lensFile, when given, is a lens file (zandor calibrate) for a camera that does not tell its lens:
// without one the recogniser and the screen assume a 60-degree view across the picture.
std::unique_ptr<CameraBackend> makeCameraSource(const std::string& argument,
                                                const std::optional<std::filesystem::path>& lensFile = std::nullopt);

// Fills the host's camera and recogniser slots: that camera, watched by the feature recogniser in
// place of the scripted one. The camera is opened when the host is made (errors are thrown then).
void useCameraSource(HostDef& def, const std::string& argument,
                     const std::optional<std::filesystem::path>& lensFile = std::nullopt);

} // namespace zq::app
