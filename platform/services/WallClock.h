#pragma once

#include "platform/scene/Engine.h"

#include <chrono>
#include <optional>

namespace zq {

// A local date and time (the phone's clock as its owner set it, time zone included).
using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

// The local wall clock, one per engine. It reads the system's local time unless a test or the
// runner set it; either way time spent away from the app (Engine::leaveApp) moves it on, so that
// a headless run that leaves the app for a minute comes back a minute later on this clock too.
// Unlike the engine's clocks it can go backwards: the owner may set the phone's clock back.
class WallClock : public EngineSystem
{
public:
    // The engine's wall clock, installed on first use. Hosts install it up front (installServices).
    static WallClock& of(Engine& e);

    LocalDateTime now() const;
    // From now on the clock reads t, and stands still apart from advance() and time away.
    void set(LocalDateTime t);
    // Back to the system's local time (what was advanced is dropped).
    void followSystem();
    bool followsSystem() const { return !fixed_; }
    // Moves the clock by that many seconds (negative: back).
    void advance(double seconds);

    void onAway(Engine&, double seconds) override { advance(seconds); }

    static LocalDateTime systemNow();

private:
    std::optional<LocalDateTime> fixed_;
    std::chrono::microseconds offset_{0};
};

} // namespace zq
