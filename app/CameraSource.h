#pragma once

#include <memory>
#include <string>

namespace zq {
class ArSession;
class CameraBackend;
class Engine;
} // namespace zq

namespace zq::app {

// The camera a --camera argument names: a folder of pictures (one a frame), a video device
// (/dev/video0, a webcam) or a video file. Throws std::runtime_error with a message for the user
// when it names none of these or cannot be opened.
std::unique_ptr<CameraBackend> makeCameraSource(const std::string& argument);

// Installs the AR layer on that camera with the feature recogniser, in place of the headless one.
ArSession& installCameraSource(Engine& engine, const std::string& argument);

} // namespace zq::app
