#pragma once

#include "platform/ar/CameraBackend.h"
#include "platform/ar/CameraFrame.h"
#include "platform/ar/FocusMode.h"
#include "platform/ar/HandlerList.h"

#include <memory>
#include <optional>

namespace zq {

class Engine;

struct CameraState
{
    bool running = false;
    FocusMode focusMode = FocusMode::Normal;
    bool torch = false;
    bool operator==(const CameraState&) const = default;
};

// The phone's camera as the game sees it: on or off, its focus mode and its torch. A service
// (Engine::installService); the tracker reads a frame from it while it runs. Every change of
// state is written to the debug log and reported to the state listeners.
class CameraDevice
{
public:
    CameraDevice(Engine& engine, std::unique_ptr<CameraBackend> backend);

    // The engine's camera; throws when none is installed.
    static CameraDevice& of(Engine& e);

    // Both succeed when the camera already is in the asked state.
    bool start();
    bool stop();
    bool isRunning() const { return state_.running; }

    // False when the device refuses the mode; the mode then stays as it was.
    bool setFocusMode(FocusMode m);
    FocusMode focusMode() const { return state_.focusMode; }

    // False when the device cannot (a phone without a torch); the torch then stays as it was.
    bool setFlashTorchMode(bool on);
    bool torchOn() const { return state_.torch; }

    const CameraState& state() const { return state_; }
    // Called after every change of state, with the new state.
    HandlerId addStateListener(std::function<void(const CameraState&)> fn, const Component* owner = nullptr);
    bool removeStateListener(HandlerId id) { return listeners_.remove(id); }

    // The frame of the current engine frame; only meaningful while running. The picture is taken
    // from the device once an engine frame, so the tracker and the camera view see the same one
    // (a folder of pictures or a video advances on every grab).
    CameraFrame frame() const;
    CameraBackend& backend() { return *backend_; }

private:
    void changed(CameraState next, const std::string& what);

    Engine& engine_;
    std::unique_ptr<CameraBackend> backend_;
    CameraState state_;
    HandlerList<const CameraState&> listeners_;
    mutable std::optional<CameraFrame> frame_; // of the engine frame frame_->index
};

} // namespace zq
