#pragma once

#include "platform/ar/Recogniser.h"
#include "platform/backends/opencv/SignDetector.h"

#include <map>
#include <memory>
#include <string>

namespace zq::cvb {

struct FeatureRecogniserOptions
{
    DetectorOptions detector;
    // Frames in a row a sign must be found in before it is reported tracked.
    int foundFrames = 2;
    // Frames in a row a tracked sign may be missed before it counts as lost (extended tracked).
    int lostFrames = 3;
    // How long a lost sign stays extended tracked, its pose kept, before it has no pose (seconds
    // of the frames' time).
    double extendedSeconds = 1.5;
    // A tracked sign follows its matched points by optical flow; a full detection runs again after
    // this many flow frames, or at once when too few points follow.
    int redetectEvery = 10;
    int minFlowPoints = 10;
    // Every this many frames a sign not found is also looked for in the frame enlarged (a far sign,
    // down to about a tenth of the frame's height); 0 for never.
    int enlargedEvery = 3;
};

// Finds the image targets' signs in camera frames by their features: each target's picture is
// described once when the target first reaches the recogniser (about 17 ms for a 512-pixel sign),
// then every frame is described and matched against the targets not already followed by flow.
// Statuses: tracked while seen, extended tracked for a while after, no pose then; found and lost
// each need a few frames in a row (see the options).
class FeatureRecogniser : public Recogniser
{
public:
    explicit FeatureRecogniser(FeatureRecogniserOptions options = {});
    ~FeatureRecogniser() override;

    std::vector<TrackingStatus> recognise(const CameraFrame& frame,
                                          std::span<const ImageTargetDescription* const> targets) override;
    std::vector<TargetObservation> observe(const CameraFrame& frame,
                                           std::span<const ImageTargetDescription* const> targets) override;

    const FeatureRecogniserOptions& options() const { return options_; }
    // How the last frame was handled, for benchmarks and the transcript.
    struct FrameStats
    {
        int detections = 0; // targets searched by a full detection
        int followed = 0;   // targets followed by flow
    };
    FrameStats lastFrame() const { return stats_; }

private:
    struct Track;
    Track& trackFor(const ImageTargetDescription& t);

    FeatureRecogniserOptions options_;
    SignDetector detector_;
    std::map<std::string, std::unique_ptr<Track>, std::less<>> tracks_;
    cv::Mat previousGrey_;
    std::vector<cv::Mat> previousPyramid_;
    FrameStats stats_;
};

} // namespace zq::cvb
