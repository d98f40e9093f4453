/*
 * Gives the registry the AR layer's two enumerations and its image target component, each under
 * the name it is known by.
 */
#include "platform/ar/ArTypes.h"

#include "platform/ar/FocusMode.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/TrackingStatus.h"
#include "platform/scene/Registry.h"

namespace zq {

void registerArTypes(Registry& r)
{
    // These numbers are literals and must be kept equal to the TrackingStatus values by hand,
    // while the focus modes below are cast from their enumerators and follow any reordering.
    r.enumeration<TrackingStatus>(
        "TrackingStatus",
        {{"NO_POSE", 0}, {"LIMITED", 1}, {"DETECTED", 2}, {"TRACKED", 3}, {"EXTENDED_TRACKED", 4}});
    r.enumeration<FocusMode>("FocusMode", {{"Normal", static_cast<int>(FocusMode::Normal)},
                                           {"TriggerAuto", static_cast<int>(FocusMode::TriggerAuto)},
                                           {"ContinuousAuto", static_cast<int>(FocusMode::ContinuousAuto)},
                                           {"Infinity", static_cast<int>(FocusMode::Infinity)},
                                           {"Macro", static_cast<int>(FocusMode::Macro)}});
    r.component<ImageTargetBehaviour, Component>("ImageTargetBehaviour");
}

} // namespace zq
