#pragma once

#include "platform/scene/Engine.h"

#include <memory>
#include <optional>

namespace zq {

enum class LocationServiceStatus { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };
const char* locationStatusName(LocationServiceStatus s);

// One position fix.
struct LocationInfo
{
    float latitude = 0;  // degrees
    float longitude = 0; // degrees
    float altitude = 0;
    float horizontalAccuracy = 0; // metres
    double timestamp = 0;         // seconds since 1970
};

// Where fixes come from: a script (tests, the headless runner), gpsd, a fixed position.
class LocationBackend
{
public:
    virtual ~LocationBackend() = default;
    // The user's location switch.
    virtual bool isEnabledByUser() const = 0;
    virtual void start(float desiredAccuracy, float updateDistance) = 0;
    virtual void stop() = 0;
    virtual LocationServiceStatus status() const = 0;
    virtual LocationInfo lastData() const = 0;
    // Once a frame, in phase 1; must not block.
    virtual void poll(Engine&) {}
};

// The engine's location service. Status changes are written to the debug log
// ("location: running"), so that a run can be followed.
class LocationService : public EngineSystem
{
public:
    LocationService(Engine& e, std::unique_ptr<LocationBackend> backend);
    // The engine's service; a scripted one (switched on, no fix) is installed on first use.
    static LocationService& of(Engine& e);
    static LocationService& install(Engine& e, std::unique_ptr<LocationBackend> backend);

    bool isEnabledByUser() const { return backend_->isEnabledByUser(); }
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);
    void Stop();
    LocationServiceStatus status() const { return backend_->status(); }
    LocationInfo lastData() const { return backend_->lastData(); }
    LocationBackend& backend() { return *backend_; }

    void inputPhase(Engine& e) override;

private:
    void noteStatus();
    Engine& engine_;
    std::unique_ptr<LocationBackend> backend_;
    LocationServiceStatus logged_ = LocationServiceStatus::Stopped;
};

// The scripted backend: the switch, the status and the fix are what the script says. Starting
// moves to initializing; once a fix is known the service runs (at the next frame), unless the
// script set the status itself. A status change can be set to happen after some seconds of game
// time.
class ScriptedLocationBackend : public LocationBackend
{
public:
    bool enabled = true;

    void setFix(float latitude, float longitude);
    void clearFix() { fix_.reset(); }
    // At game time `at` (or at once when at <= now) the status becomes s; a later fix does not
    // override a status the script set.
    void setStatus(LocationServiceStatus s, double at = 0);

    bool isEnabledByUser() const override { return enabled; }
    void start(float desiredAccuracy, float updateDistance) override;
    void stop() override;
    LocationServiceStatus status() const override { return status_; }
    LocationInfo lastData() const override { return fix_.value_or(LocationInfo{}); }
    void poll(Engine& e) override;

    float desiredAccuracy() const { return accuracy_; }
    float updateDistance() const { return distance_; }
    int starts() const { return starts_; }

private:
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    std::optional<LocationInfo> fix_;
    struct Change
    {
        LocationServiceStatus status;
        double at;
    };
    std::optional<Change> change_;
    bool scripted_ = false; // the script set the status; fixes do not move it
    float accuracy_ = 0, distance_ = 0;
    int starts_ = 0;
};

} // namespace zq
