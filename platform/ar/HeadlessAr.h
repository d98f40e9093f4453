#pragma once

#include "platform/ar/ArSession.h"

namespace zq {

class CameraDevice;
class HeadlessCamera;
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

} // namespace zq
