/*
 * Offers the device's position as an engine service and holds the scripted backend that stands in
 * for a real one. Start and Stop act on the backend at once, and inputPhase polls it; after each
 * of these, noteStatus compares the status with the last one logged. The scripted backend moves
 * from initializing to running by itself once it has a fix, unless a status change has been
 * scripted.
 */
#include "platform/services/LocationService.h"

#include "platform/core/FloatText.h"

namespace zq {

const char* locationStatusName(LocationServiceStatus s)
{
    switch (s) {
    case LocationServiceStatus::Stopped: return "stopped";
    case LocationServiceStatus::Initializing: return "initializing";
    case LocationServiceStatus::Running: return "running";
    case LocationServiceStatus::Failed: return "failed";
    }
    return "?";
}

LocationService::LocationService(Engine& e, std::unique_ptr<LocationBackend> backend)
    : engine_(e), backend_(std::move(backend))
{
}

LocationService& LocationService::of(Engine& e)
{
    if (auto* s = e.findService<LocationService>())
        return *s;
    return install(e, std::make_unique<ScriptedLocationBackend>());
}

LocationService& LocationService::install(Engine& e, std::unique_ptr<LocationBackend> backend)
{
    return e.installService(std::make_shared<LocationService>(e, std::move(backend)));
}

void LocationService::Start(float desiredAccuracyInMeters, float updateDistanceInMeters)
{
    engine_.log().debug("location: start (accuracy " + floatText(desiredAccuracyInMeters) + " m, distance " +
                        floatText(updateDistanceInMeters) + " m)");
    backend_->start(desiredAccuracyInMeters, updateDistanceInMeters);
    // Noting the status now logs "initializing" before a later poll can turn it into "running".
    noteStatus();
}

void LocationService::Stop()
{
    backend_->stop();
    noteStatus();
}

void LocationService::inputPhase(Engine& e)
{
    backend_->poll(e);
    noteStatus();
}

void LocationService::noteStatus()
{
    const LocationServiceStatus s = backend_->status();
    // This runs at every poll, so an unchanged status must not log; a new position while running
    // is not logged either.
    if (s == logged_)
        return;
    logged_ = s;
    std::string line = std::string("location: ") + locationStatusName(s);
    if (s == LocationServiceStatus::Running) {
        const LocationInfo f = backend_->lastData();
        line += " at " + floatText(f.latitude) + ", " + floatText(f.longitude);
    }
    engine_.log().debug(line);
}

void ScriptedLocationBackend::setFix(float latitude, float longitude)
{
    LocationInfo f;
    f.latitude = latitude;
    f.longitude = longitude;
    f.horizontalAccuracy = 5;
    fix_ = f;
}

void ScriptedLocationBackend::setStatus(LocationServiceStatus s, double at)
{
    // One change can be pending, and a second call replaces it. The flag stays set after the
    // change is applied, so a fix alone no longer starts the service.
    change_ = Change{s, at};
    scripted_ = true;
}

void ScriptedLocationBackend::start(float desiredAccuracy, float updateDistance)
{
    accuracy_ = desiredAccuracy;
    distance_ = updateDistance;
    ++starts_;
    // Starting again while initializing or running updates the settings and the count but does not
    // throw the status back.
    if (status_ == LocationServiceStatus::Stopped || status_ == LocationServiceStatus::Failed)
        status_ = LocationServiceStatus::Initializing;
}

void ScriptedLocationBackend::stop() { status_ = LocationServiceStatus::Stopped; }

void ScriptedLocationBackend::poll(Engine& e)
{
    // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0 and still trigger a change set for 1.0. Clearing the change makes it apply once.
    if (change_ && e.time() + 1e-9 >= change_->at) {
        status_ = change_->status;
        change_.reset();
    }
    if (!scripted_ && fix_ && status_ == LocationServiceStatus::Initializing)
        status_ = LocationServiceStatus::Running;
}

} // namespace zq
