#pragma once

#include <cstdint>

namespace zq {

// How well the tracker sees an image target. The values are fixed: scene files and saved
// content store them as numbers.
enum class TrackingStatus : std::int32_t
{
    NoPose = 0,
    Limited = 1,
    Detected = 2,
    Tracked = 3,
    ExtendedTracked = 4,
};

// "NO_POSE", "LIMITED", ...; "UNKNOWN" for a value outside the enumeration.
const char* trackingStatusName(TrackingStatus s);
// Accepts 0..4 only.
bool trackingStatusFromInt(int value, TrackingStatus& out);

// One status report: what the target was, and what it is now.
struct StatusChangeResult
{
    TrackingStatus previous = TrackingStatus::NoPose;
    TrackingStatus current = TrackingStatus::NoPose;
    bool operator==(const StatusChangeResult&) const = default;
};

} // namespace zq
