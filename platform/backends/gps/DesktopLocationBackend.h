#pragma once

#include "platform/services/LocationService.h"

#include <memory>
#include <optional>

namespace zq {

// The desktop's location: gpsd (through libgps, on this machine's default port) when one answers
// at start, else a fixed position given by the host (a quest setting or --location), else the
// service fails, as a phone without a receiver does. Never blocks a frame: gpsd is read only
// when it has data waiting.
class DesktopLocationBackend : public LocationBackend
{
public:
    struct Fixed
    {
        float latitude, longitude;
    };
    explicit DesktopLocationBackend(std::optional<Fixed> fixed);
    ~DesktopLocationBackend() override;

    bool isEnabledByUser() const override { return true; }
    void start(float desiredAccuracy, float updateDistance) override;
    void stop() override;
    LocationServiceStatus status() const override { return status_; }
    LocationInfo lastData() const override { return fix_; }
    void poll(Engine& e) override;

private:
    struct Gpsd;
    std::unique_ptr<Gpsd> gpsd_;
    std::optional<Fixed> fixed_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    LocationInfo fix_;
};

// Installs the desktop location service; permissions on a desktop are all granted.
LocationService& installDesktopLocation(Engine& e, std::optional<DesktopLocationBackend::Fixed> fixed);

} // namespace zq
