/*
 * Keeps the camera's known state in step with the device behind it. Each request goes to the
 * backend first; when it succeeds and alters something, a modified copy of the state goes to
 * changed(), which stores it, logs it and tells the listeners. frame() takes at most one picture
 * per engine frame and state, and shares it among its callers.
 */
#include "platform/ar/CameraDevice.h"

#include "platform/scene/Engine.h"

namespace zq {

const char* focusModeName(FocusMode m)
{
    switch (m) {
    case FocusMode::Normal:
        return "normal";
    case FocusMode::TriggerAuto:
        return "triggered auto";
    case FocusMode::ContinuousAuto:
        return "continuous auto";
    case FocusMode::Infinity:
        return "infinity";
    case FocusMode::Macro:
        return "macro";
    }
    // Reached by a value that is none of the enumerators, such as one cast from a number.
    return "unknown";
}

CameraDevice::CameraDevice(Engine& engine, std::unique_ptr<CameraBackend> backend)
    : engine_(engine), backend_(std::move(backend))
{
    if (!backend_)
        throw std::invalid_argument("a camera device needs a backend");
}

CameraDevice& CameraDevice::of(Engine& e)
{
    return e.service<CameraDevice>();
}

bool CameraDevice::start()
{
    // Neither the backend nor the listeners are called when nothing has to change.
    if (state_.running)
        return true;
    if (!backend_->open()) {
        engine_.log().debug("camera could not be started");
        return false;
    }
    // state_ itself is left alone until changed() stores the copy, so a failed open() leaves no
    // trace in it.
    CameraState next = state_;
    next.running = true;
    changed(next, "camera started");
    return true;
}

bool CameraDevice::stop()
{
    if (!state_.running)
        return true;
    backend_->close();
    CameraState next = state_;
    next.running = false;
    changed(next, "camera stopped");
    return true;
}

bool CameraDevice::setFocusMode(FocusMode m)
{
    // The device is asked even when the mode is already set, so a repeated TriggerAuto reaches it
    // each time; listeners hear only of a different mode.
    if (!backend_->setFocusMode(m)) {
        engine_.log().debug(std::string("camera refused focus mode ") + focusModeName(m));
        return false;
    }
    if (m != state_.focusMode) {
        CameraState next = state_;
        next.focusMode = m;
        changed(next, std::string("camera focus mode ") + focusModeName(m));
    }
    return true;
}

bool CameraDevice::setFlashTorchMode(bool on)
{
    // As with the focus mode, the device is asked every time and only a real switch is reported.
    if (!backend_->setTorch(on)) {
        engine_.log().debug(std::string("camera torch could not be switched ") + (on ? "on" : "off"));
        return false;
    }
    if (on != state_.torch) {
        CameraState next = state_;
        next.torch = on;
        changed(next, std::string("camera torch ") + (on ? "on" : "off"));
    }
    return true;
}

HandlerId CameraDevice::addStateListener(std::function<void(const CameraState&)> fn, const Component* owner)
{
    return listeners_.add(std::move(fn), owner);
}

CameraFrame CameraDevice::frame() const
{
    // A frame kept from an earlier engine frame has another index and is replaced below.
    if (frame_ && frame_->index == engine_.frameCount())
        return *frame_;
    CameraFrame f;
    f.index = engine_.frameCount();
    f.time = engine_.realtimeSinceStartup();
    if (state_.running) {
        f.picture = backend_->grab();
        f.intrinsics = backend_->intrinsics();
    }
    // An empty frame is kept too while the camera is off; changed() drops it, so a camera started
    // later in the same engine frame still delivers a picture.
    frame_ = f;
    return f;
}

void CameraDevice::changed(CameraState next, const std::string& what)
{
    // State and kept frame are renewed before the listeners run, so one that calls state() or
    // frame() gets the new situation.
    state_ = next;
    frame_.reset(); // the device's picture changes with its state (off, torch)
    engine_.log().debug(what);
    // A listener may switch the camera again, which runs a nested round with its own state; the
    // copy keeps this round's state the same for all its listeners.
    CameraState snapshot = state_;
    listeners_.forEach([&](const auto& fn, const Component* owner) {
        engine_.dispatch("camera state listener", owner, [&] { fn(snapshot); });
    });
}

} // namespace zq
