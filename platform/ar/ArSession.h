#pragma once

#include "platform/ar/HandlerList.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/scene/Engine.h"

#include <functional>
#include <memory>

namespace zq {

class CameraDevice;
class Recogniser;

// The AR session: a service and an engine system. It owns the one object tracker, starts the
// camera and the tracker, and in the tracker phase of every frame (phase 2) hands the camera's
// frame to the tracker while the camera runs. Nothing is processed while the camera is stopped.
class ArSession : public EngineSystem
{
public:
    struct Options
    {
        // Start in the first tracker phase after installation; otherwise the host calls start().
        bool startOnFirstFrame = true;
        // Starting the session starts the camera, so that the started callbacks find it running.
        bool startCamera = true;
    };

    ArSession(Engine& engine, std::shared_ptr<CameraDevice> camera, std::shared_ptr<Recogniser> recogniser);
    ArSession(Engine& engine, std::shared_ptr<CameraDevice> camera, std::shared_ptr<Recogniser> recogniser,
              Options options);

    // The engine's session; throws when none is installed.
    static ArSession& of(Engine& e);

    ObjectTracker& objectTracker() { return tracker_; }
    CameraDevice& camera() { return *camera_; }
    Recogniser& recogniser() { return *recogniser_; }
    void setRecogniser(std::shared_ptr<Recogniser> r);

    // Starts the session once: the camera, then the started callbacks. Later calls do nothing.
    void start();
    bool started() const { return started_; }

    // fn runs once, when the session starts; at once when it has started already. With an owner
    // it is dropped if the owner is destroyed before then.
    HandlerId registerOnStarted(std::function<void()> fn, const Component* owner = nullptr);
    bool unregisterOnStarted(HandlerId id) { return onStarted_.remove(id); }

    void trackPhase(Engine& engine) override;

private:
    Engine& engine_;
    std::shared_ptr<CameraDevice> camera_;
    std::shared_ptr<Recogniser> recogniser_;
    Options options_;
    ObjectTracker tracker_;
    HandlerList<> onStarted_;
    bool started_ = false;
};

} // namespace zq
