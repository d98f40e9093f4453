/*
 * Gives local time as a base plus an offset: the base is the system clock or a fixed time, and
 * advance() moves just the offset.
 */
#include "platform/services/WallClock.h"

#include <ctime>

namespace zq {

WallClock& WallClock::of(Engine& e)
{
    if (WallClock* w = e.findService<WallClock>())
        return *w;
    return e.installService(std::make_shared<WallClock>());
}

LocalDateTime WallClock::systemNow()
{
    using namespace std::chrono;
    auto sys = time_point_cast<microseconds>(system_clock::now());
    std::time_t secs = system_clock::to_time_t(sys);
    std::tm parts{};
    localtime_r(&secs, &parts);
    // The zone's offset turns UTC into local time: 12:00 UTC with tm_gmtoff 3600 reads 13:00.
    return LocalDateTime{sys.time_since_epoch() + seconds(parts.tm_gmtoff)};
}

LocalDateTime WallClock::now() const
{
    return (fixed_ ? *fixed_ : systemNow()) + offset_;
}

void WallClock::set(LocalDateTime t)
{
    fixed_ = t;
    offset_ = {};
}

void WallClock::followSystem()
{
    fixed_.reset();
    offset_ = {};
}

void WallClock::advance(double seconds)
{
    // The cast cuts toward zero, so the half makes it round to nearest: -1.6 microseconds becomes
    // -2.1, then -2.
    offset_ += std::chrono::microseconds(static_cast<long long>(seconds * 1e6 + (seconds < 0 ? -0.5 : 0.5)));
}

} // namespace zq
