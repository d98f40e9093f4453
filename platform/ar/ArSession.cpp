/*
 * Ties the camera, the recogniser and the object tracker into one session that starts once. In
 * each tracker phase trackPhase starts the session if the options ask for it, then passes the
 * camera's frame and the current recogniser to the tracker. Started callbacks wait in a list until
 * start() runs and empties it.
 */
#include "platform/ar/ArSession.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ar/Recogniser.h"

namespace zq {

ArSession::ArSession(Engine& engine, std::shared_ptr<CameraDevice> camera,
                     std::shared_ptr<Recogniser> recogniser)
    : ArSession(engine, std::move(camera), std::move(recogniser), Options{})
{
}

ArSession::ArSession(Engine& engine, std::shared_ptr<CameraDevice> camera,
                     std::shared_ptr<Recogniser> recogniser, Options options)
    : engine_(engine), camera_(std::move(camera)), options_(options), tracker_(engine)
{
    if (!camera_)
        throw std::invalid_argument("an AR session needs a camera device");
    setRecogniser(std::move(recogniser));
}

ArSession& ArSession::of(Engine& e)
{
    return e.service<ArSession>();
}

void ArSession::setRecogniser(std::shared_ptr<Recogniser> r)
{
    // Refusing null here lets trackPhase use the recogniser unchecked; after a throw the former
    // one stays in place.
    if (!r)
        throw std::invalid_argument("an AR session needs a recogniser");
    recogniser_ = std::move(r);
}

void ArSession::start()
{
    if (started_)
        return;
    // Set before the callbacks run: one that calls start() again returns at once, and one that
    // registers another callback has it run directly instead of added to the list that is cleared
    // below.
    started_ = true;
    if (options_.startCamera)
        camera_->start();
    engine_.log().debug("AR session started");
    onStarted_.forEach(
        [&](const auto& fn, const Component* owner) { engine_.dispatch("AR started callback", owner, fn); });
    onStarted_.clear();
}

HandlerId ArSession::registerOnStarted(std::function<void()> fn, const Component* owner)
{
    if (!started_)
        return onStarted_.add(std::move(fn), owner);
    engine_.dispatch("AR started callback", owner, fn);
    // No handler was stored, and 0 is never a real id, so unregistering with it finds nothing.
    return 0;
}

void ArSession::trackPhase(Engine&)
{
    if (!started_ && options_.startOnFirstFrame)
        start();
    if (!started_ || !camera_->isRunning())
        return;
    engine_.dispatch("tracker", nullptr, [&] { tracker_.process(camera_->frame(), *recogniser_); });
}

} // namespace zq
