#pragma once

#include "platform/services/LocationService.h"

namespace zq {

// Fixes from the browser's Geolocation API (watchPosition). Starting asks the browser, which asks
// the player the first time; the answer is mapped onto the engine's permissions: granted, or
// refused (the fine and coarse location permissions revoked, the service failed). A browser that
// has no position to give (the phone's location switched off) reads as switched off and fails.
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
    bool enabled_ = true;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    LocationInfo fix_;
    double serial_ = 0;
    int permission_ = 0; // as last applied: 0 not known, 1 granted, 2 refused
};

} // namespace zq
