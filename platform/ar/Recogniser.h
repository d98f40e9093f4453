#pragma once

#include "platform/ar/CameraFrame.h"
#include "platform/ar/ImageTargetDescription.h"
#include "platform/ar/TargetObservation.h"
#include "platform/ar/TrackingStatus.h"

#include <span>
#include <vector>

namespace zq {

// Decides, for one camera frame, how well each target is seen. Called once per tracker phase while
// the camera runs, with the targets of every active dataset. The tracker turns changes of the
// returned statuses into status reports, so a recogniser keeps no report state of its own.
class Recogniser
{
public:
    virtual ~Recogniser() = default;
    // One status per target, in the order given.
    virtual std::vector<TrackingStatus> recognise(const CameraFrame& frame,
                                                  std::span<const ImageTargetDescription* const> targets) = 0;
    // One observation per target, in the order given: the status with the pose and the number of
    // agreeing feature matches where the recogniser measures them. The tracker calls this; by
    // default it carries recognise()'s statuses without a pose.
    virtual std::vector<TargetObservation> observe(const CameraFrame& frame,
                                                   std::span<const ImageTargetDescription* const> targets)
    {
        std::vector<TargetObservation> out;
        for (TrackingStatus s : recognise(frame, targets))
            out.push_back({s, std::nullopt, 0});
        return out;
    }
};

} // namespace zq
