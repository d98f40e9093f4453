#include "platform/backends/web/GeolocationBackend.h"

#include "platform/services/Permissions.h"

#include <emscripten.h>

// The page side, in globalThis.zqGeo: the watch, the latest fix with a serial, the last error
// code of the API (1 refused, 2 no position, 3 timed out), the permission state (0 not known,
// 1 granted, 2 refused) and what the last probe found (0 nothing new, 1 a position, 2 none).
// clang-format off
EM_JS(int, zq_geo_init, (), {
  const g = (globalThis.zqGeo = globalThis.zqGeo ||
    { watch: null, serial: 0, fix: null, error: 0, permission: 0, probing: false, found: 0 });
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
// Asks once for a position, an old one welcome: the browser asks the player first when the page
// has no answer yet, and the outcome says whether the phone can give a position at all.
EM_JS(void, zq_geo_probe, (), {
  const g = globalThis.zqGeo;
  if (g.probing) return;
  g.probing = true;
  navigator.geolocation.getCurrentPosition(
    () => { g.probing = false; g.permission = 1; g.found = 1; },
    (e) => {
      g.probing = false;
      if (e.code === 1) g.permission = 2;
      else { g.permission = 1; if (e.code === 2) g.found = 2; }
    },
    { maximumAge: Infinity, timeout: 10000 });
});
EM_JS(int, zq_geo_found, (), { const g = globalThis.zqGeo; const f = g.found; g.found = 0; return f; });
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
    supported_ = zq_geo_init() != 0;
    enabled_ = supported_;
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
    if (!supported_)
        return; // no Geolocation API: switched off for good
    Permissions& permissions = Permissions::of(e);
    const int permission = zq_geo_permission();
    if (permission != permission_) {
        for (const char* name : {Permissions::kFineLocation, Permissions::kCoarseLocation}) {
            if (permission == 1) {
                permissions.grant(name);
                permissions.setAnswer(name, Permissions::Answer::Grant);
            } else if (permission == 2) {
                permissions.revoke(name);
                permissions.setAnswer(name, Permissions::Answer::Refuse);
            } else {
                // The browser has not been asked: the game's request stays open until the
                // browser's own dialog is answered.
                permissions.setAnswer(name, Permissions::Answer::Ignore);
            }
        }
        if (permission == 1 && permission_ != 1)
            probeAt_ = 0; // granted: whether a position can be had is asked at once
        permission_ = permission;
    }
    // A request of the game's while the browser has no answer opens the browser's dialog.
    if (permissions.requests().size() != requestsSeen_) {
        requestsSeen_ = permissions.requests().size();
        if (permission == 0)
            zq_geo_probe();
    }
    // The phone's location switch, as far as the page can tell: a probe once the permission is
    // granted, and again every few seconds while it found none (the player may switch it on).
    const double now = emscripten_get_now() / 1000;
    if (permission == 1 && probeAt_ >= 0 && now >= probeAt_) {
        zq_geo_probe();
        probeAt_ = -1;
    }
    if (const int found = zq_geo_found()) {
        if (enabled_ != (found == 1))
            e.log().debug(found == 1 ? "location: the browser has a position again"
                                     : "location: the browser has no position (location switched off)");
        enabled_ = found == 1;
        probeAt_ = enabled_ ? -1 : now + kProbeAgainSeconds;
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
        probeAt_ = now + kProbeAgainSeconds;
        status_ = LocationServiceStatus::Failed;
        zq_geo_stop();
        break;
    default: // a timeout keeps watching, as a receiver without a fix does
        break;
    }
}

} // namespace zq
