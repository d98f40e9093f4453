#include "platform/backends/web/GeolocationBackend.h"

#include "platform/services/Permissions.h"

#include <emscripten.h>

// The page side, in globalThis.zqGeo: the watch, the latest fix with a serial, the last error
// code of the API (1 refused, 2 no position, 3 timed out) and the permission state.
// clang-format off
EM_JS(int, zq_geo_init, (), {
  const g = (globalThis.zqGeo = globalThis.zqGeo || { watch: null, serial: 0, fix: null, error: 0, permission: 0 });
  if (typeof navigator === "undefined" || !navigator.geolocation) return 0;
  if (navigator.permissions && navigator.permissions.query) {
    navigator.permissions.query({ name: "geolocation" }).then((s) => {
      const apply = () => { g.permission = s.state === "granted" ? 1 : s.state === "denied" ? 2 : 0; };
      apply();
      s.onchange = apply;
    }).catch(() => {});
  }
  return 1;
});
EM_JS(void, zq_geo_start, (int high), {
  const g = globalThis.zqGeo;
  if (g.watch !== null) navigator.geolocation.clearWatch(g.watch);
  g.error = 0;
  g.watch = navigator.geolocation.watchPosition(
    (p) => {
      g.fix = [p.coords.latitude, p.coords.longitude, p.coords.altitude || 0, p.coords.accuracy, p.timestamp / 1000];
      g.serial++;
      g.error = 0;
      g.permission = 1;
    },
    (e) => { g.error = e.code; if (e.code === 1) g.permission = 2; },
    { enableHighAccuracy: !!high, maximumAge: 0 });
});
EM_JS(void, zq_geo_stop, (), {
  const g = globalThis.zqGeo;
  if (g && g.watch !== null) { navigator.geolocation.clearWatch(g.watch); g.watch = null; }
});
EM_JS(int, zq_geo_error, (), { return globalThis.zqGeo.error; });
EM_JS(int, zq_geo_permission, (), { return globalThis.zqGeo.permission; });
EM_JS(double, zq_geo_read, (double* out), {
  const g = globalThis.zqGeo;
  if (g.fix) for (let i = 0; i < 5; i++) HEAPF64[(out >> 3) + i] = g.fix[i];
  return g.serial;
});
// clang-format on

namespace zq {

GeolocationBackend::GeolocationBackend()
{
    enabled_ = zq_geo_init() != 0;
}

void GeolocationBackend::start(float desiredAccuracy, float)
{
    if (status_ == LocationServiceStatus::Initializing || status_ == LocationServiceStatus::Running)
        return;
    if (!enabled_) {
        status_ = LocationServiceStatus::Failed;
        return;
    }
    status_ = LocationServiceStatus::Initializing;
    // The browser's high accuracy (the receiver) for anything finer than a city block.
    zq_geo_start(desiredAccuracy > 0 && desiredAccuracy < 100 ? 1 : 0);
}

void GeolocationBackend::stop()
{
    zq_geo_stop();
    status_ = LocationServiceStatus::Stopped;
}

void GeolocationBackend::poll(Engine& e)
{
    if (!enabled_ && status_ == LocationServiceStatus::Stopped)
        return;
    const int permission = zq_geo_permission();
    if (permission != permission_) {
        Permissions& p = Permissions::of(e);
        for (const char* name : {Permissions::kFineLocation, Permissions::kCoarseLocation}) {
            if (permission == 1) {
                p.grant(name);
                p.setAnswer(name, Permissions::Answer::Grant);
            } else if (permission == 2) {
                p.revoke(name);
                p.setAnswer(name, Permissions::Answer::Refuse);
            }
        }
        permission_ = permission;
    }
    if (status_ != LocationServiceStatus::Initializing && status_ != LocationServiceStatus::Running)
        return;
    double v[5] = {};
    const double serial = zq_geo_read(v);
    if (serial != serial_) {
        serial_ = serial;
        fix_.latitude = static_cast<float>(v[0]);
        fix_.longitude = static_cast<float>(v[1]);
        fix_.altitude = static_cast<float>(v[2]);
        fix_.horizontalAccuracy = static_cast<float>(v[3]);
        fix_.timestamp = v[4];
        enabled_ = true;
        status_ = LocationServiceStatus::Running;
        return;
    }
    switch (zq_geo_error()) {
    case 1: // refused
        status_ = LocationServiceStatus::Failed;
        zq_geo_stop();
        break;
    case 2: // no position: the device's location is off
        enabled_ = false;
        status_ = LocationServiceStatus::Failed;
        zq_geo_stop();
        break;
    default: // a timeout keeps watching, as a receiver without a fix does
        break;
    }
}

} // namespace zq
