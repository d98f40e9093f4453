#pragma once

#include "platform/services/LocationService.h"

#include <cstddef>

namespace zq {

// Fixes from the browser's Geolocation API (watchPosition). The page's permission is the engine's
// fine and coarse location permissions: granted, or refused (a run of the locator then waits, as
// for a refusal on the phone); while the browser has not been asked, the game's request asks it
// (the browser's dialog) and stays open until it is answered. A browser that has no position to
// give (the phone's location switched off) reads as switched off: known before the locator starts
// from a probe once the permission is granted, asked again every few seconds while there is none.
class GeolocationBackend : public LocationBackend
{
public:
    GeolocationBackend();

    bool isEnabledByUser() const override { return enabled_; }
    void start(float desiredAccuracy, float updateDistance) override;
    void stop() override;
    LocationServiceStatus status() const override { return status_; }
    LocationInfo lastData() const override { return fix_; }
    void poll(Engine& e) override;

private:
    static constexpr double kProbeAgainSeconds = 3;
    bool supported_ = true;
    bool enabled_ = true;
    double probeAt_ = -1; // when to ask whether a position can be had (seconds; -1 not now)
    std::size_t requestsSeen_ = 0;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    LocationInfo fix_;
    double serial_ = 0;
    int permission_ = -1; // as last applied: 0 not known, 1 granted, 2 refused
};

} // namespace zq
