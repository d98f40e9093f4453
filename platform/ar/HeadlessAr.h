#pragma once

#include "platform/ar/ArSession.h"

namespace zq {

class CameraBackend;
class CameraDevice;
class HeadlessCamera;
class Recogniser;
class ScriptedRecogniser;

struct HeadlessArOptions
{
    bool hasTorch = true;
    ArSession::Options session;
};

// The installed pieces, for the host to steer.
struct HeadlessAr
{
    CameraDevice& camera;
    HeadlessCamera& cameraBackend;
    ScriptedRecogniser& recogniser;
    ArSession& session;
};

// Installs the AR layer without hardware: a HeadlessCamera behind the CameraDevice service, a
// ScriptedRecogniser (also a service, so that the runner's commands find it) and the ArSession.
HeadlessAr installHeadlessAr(Engine& engine, HeadlessArOptions options = {});

// Installs the AR layer on a given camera backend and recogniser (a webcam, a video, pictures;
// a feature recogniser): the CameraDevice service on the backend and the ArSession.
ArSession& installAr(Engine& engine, std::unique_ptr<CameraBackend> backend,
                     std::shared_ptr<Recogniser> recogniser, ArSession::Options options = {});

} // namespace zq
