/*
 * Converts tracking statuses to names and checked integers to statuses.
 */
#include "platform/ar/TrackingStatus.h"

namespace zq {

const char* trackingStatusName(TrackingStatus s)
{
    switch (s) {
    case TrackingStatus::NoPose:
        return "NO_POSE";
    case TrackingStatus::Limited:
        return "LIMITED";
    case TrackingStatus::Detected:
        return "DETECTED";
    case TrackingStatus::Tracked:
        return "TRACKED";
    case TrackingStatus::ExtendedTracked:
        return "EXTENDED_TRACKED";
    }
    // Reached only by a value cast from outside the enumeration, such as 7.
    return "UNKNOWN";
}

bool trackingStatusFromInt(int value, TrackingStatus& out)
{
    // On refusal out is left untouched, so the caller must check the result.
    if (value < 0 || value > 4)
        return false;
    out = static_cast<TrackingStatus>(value);
    return true;
}

} // namespace zq
