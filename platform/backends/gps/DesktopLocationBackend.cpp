/*
 * Reports the machine's position from a gpsd daemon, or from a fixed place when none answers.
 * start() chooses the source; poll() then moves a gpsd session from Initializing to Running on its
 * first usable fix. Callers read status_ and fix_, and poll() does nothing unless gpsd_ holds a
 * session.
 */
#include "platform/backends/gps/DesktopLocationBackend.h"

#include "platform/services/Permissions.h"

#include <gps.h>

#include <cmath>

namespace zq {

struct DesktopLocationBackend::Gpsd
{
    gps_data_t data{};
    // Set only after gps_open succeeds, so the destructor never closes a session that was not
    // opened.
    bool open = false;
    ~Gpsd()
    {
        if (open) {
            gps_stream(&data, WATCH_DISABLE, nullptr);
            gps_close(&data);
        }
    }
};

DesktopLocationBackend::DesktopLocationBackend(std::optional<Fixed> fixed) : fixed_(fixed) {}
DesktopLocationBackend::~DesktopLocationBackend() = default;

void DesktopLocationBackend::start(float, float)
{
    // A live session is kept; after Stopped or Failed the sources are tried anew.
    if (status_ == LocationServiceStatus::Initializing || status_ == LocationServiceStatus::Running)
        return;
    auto g = std::make_unique<Gpsd>();
    if (gps_open("localhost", DEFAULT_GPSD_PORT, &g->data) == 0) {
        g->open = true;
        gps_stream(&g->data, WATCH_ENABLE | WATCH_JSON, nullptr);
        gpsd_ = std::move(g);
        status_ = LocationServiceStatus::Initializing;
        return;
    }
    if (fixed_) {
        // Clears altitude, accuracy and time left by an earlier gpsd session.
        fix_ = LocationInfo{};
        fix_.latitude = fixed_->latitude;
        fix_.longitude = fixed_->longitude;
        status_ = LocationServiceStatus::Running;
        return;
    }
    status_ = LocationServiceStatus::Failed;
}

void DesktopLocationBackend::stop()
{
    gpsd_.reset();
    status_ = LocationServiceStatus::Stopped;
}

void DesktopLocationBackend::poll(Engine& e)
{
    if (!gpsd_)
        return;
    gps_data_t& d = gpsd_->data;
    // The zero timeout checks without waiting, and the loop drains queued reports so that the
    // newest usable fix wins.
    while (gps_waiting(&d, 0)) {
        if (gps_read(&d, nullptr, 0) == -1) {
            e.log().warning("location: gpsd went away");
            gpsd_.reset();
            // The fixed position is not taken up here: that choice is made only in start().
            status_ = LocationServiceStatus::Failed;
            return;
        }
        if (d.fix.mode >= MODE_2D && std::isfinite(d.fix.latitude) && std::isfinite(d.fix.longitude)) {
            fix_.latitude = static_cast<float>(d.fix.latitude);
            fix_.longitude = static_cast<float>(d.fix.longitude);
            // A 2D fix may carry no altitude, and values that are not finite are reported as 0.
            fix_.altitude = std::isfinite(d.fix.altMSL) ? static_cast<float>(d.fix.altMSL) : 0.f;
            fix_.horizontalAccuracy = std::isfinite(d.fix.eph) ? static_cast<float>(d.fix.eph) : 0.f;
            fix_.timestamp = static_cast<double>(d.fix.time.tv_sec);
            status_ = LocationServiceStatus::Running;
        }
    }
}

LocationService& installDesktopLocation(Engine& e, std::optional<DesktopLocationBackend::Fixed> fixed)
{
    Permissions& p = Permissions::of(e);
    p.grant(Permissions::kFineLocation);
    p.grant(Permissions::kCoarseLocation);
    return LocationService::install(e, std::make_unique<DesktopLocationBackend>(fixed));
}

} // namespace zq
