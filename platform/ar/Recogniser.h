#pragma once

#include "platform/ar/CameraFrame.h"
#include "platform/ar/ImageTargetDescription.h"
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
};

} // namespace zq
