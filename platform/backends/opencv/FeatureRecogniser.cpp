#include "platform/backends/opencv/FeatureRecogniser.h"

#include "platform/backends/opencv/CvImage.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace zq::cvb {

namespace {

const cv::Size kFlowWindow{21, 21};
// The highest level number, not a count: levels 0 to 3 are used, the last at an eighth of the
// frame's size.
constexpr int kFlowLevels = 3;

// Whether two frames are the same picture up to sensor noise: a camera held still.
bool stillFrame(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    if (a.data == b.data)
        return true;
    cv::Mat small_a, small_b, diff;
    cv::resize(a, small_a, cv::Size(a.cols / 4, a.rows / 4), 0, 0, cv::INTER_AREA);
    cv::resize(b, small_b, cv::Size(b.cols / 4, b.rows / 4), 0, 0, cv::INTER_AREA);
    cv::absdiff(small_a, small_b, diff);
    double most = 0;
    cv::minMaxLoc(diff, nullptr, &most);
    return most <= 2;
}

// Whether a sign's corners in this frame can follow its corners in the frame before: not more
// than twice or half its size, nor across the frame in one step.
bool plausibleAfter(const std::vector<cv::Point2f>& before, const std::vector<cv::Point2f>& now)
{
    if (before.size() != 4 || now.size() != 4)
        return true;
    const double a = std::fabs(cv::contourArea(before)), b = std::fabs(cv::contourArea(now));
    if (!(b > 0.25 * a && b < 4 * a))
        return false;
    const double side = std::sqrt(a);
    for (size_t i = 0; i < 4; ++i)
        if (cv::norm(before[i] - now[i]) > 1.5 * side + 20)
            return false;
    return true;
}

} // namespace

struct FeatureRecogniser::Track
{
    std::shared_ptr<const Texture> picture; // the features below are of this picture
    SignFeatures features;
    TrackingStatus status = TrackingStatus::NoPose;
    int hits = 0, misses = 0;
    double lastSeen = 0;
    std::optional<TargetPose> pose;
    int inliers = 0;
    // The matched points of the last frame the sign was seen in, for optical flow.
    std::vector<cv::Point2f> signPoints, framePoints;
    std::vector<cv::Point2f> corners; // of the sign in that frame
    int flowFrames = 0;
    int keyInliers = 0; // agreeing matches of the last full detection
    // Starts at -2 so that frame 0, whose predecessor would be -1, does not take a new track for
    // one just seen.
    long lastFrame = -2;
};

FeatureRecogniser::FeatureRecogniser(FeatureRecogniserOptions options)
    : options_(options), detector_(options.detector)
{
}

FeatureRecogniser::~FeatureRecogniser() = default;

FeatureRecogniser::Track& FeatureRecogniser::trackFor(const ImageTargetDescription& t)
{
    auto it = tracks_.find(t.name);
    if (it == tracks_.end())
        it = tracks_.emplace(t.name, std::make_unique<Track>()).first;
    Track& tr = *it->second;
    // Pictures are compared by pointer. The track shares ownership of its picture, so a new one
    // cannot turn up at the same address and be mistaken for it.
    if (tr.picture != t.picture) {
        // A new target (or one made again from another picture): describe it once, start afresh.
        tr = Track{};
        tr.picture = t.picture;
        if (t.picture)
            tr.features = detector_.describeSign(greyOf(*t.picture));
    }
    return tr;
}

std::vector<TrackingStatus>
FeatureRecogniser::recognise(const CameraFrame& frame, std::span<const ImageTargetDescription* const> targets)
{
    std::vector<TrackingStatus> out;
    for (const TargetObservation& o : observe(frame, targets))
        out.push_back(o.status);
    return out;
}

std::vector<TargetObservation>
FeatureRecogniser::observe(const CameraFrame& frame, std::span<const ImageTargetDescription* const> targets)
{
    stats_ = {};
    cv::Mat grey = frame.picture ? greyOf(*frame.picture) : cv::Mat();
    const bool continuous = !grey.empty() && grey.size() == previousGrey_.size();
    std::vector<cv::Mat> pyramid;
    bool pyramidBuilt = false;
    std::optional<FrameFeatures> features, enlarged;
    const CameraIntrinsics k = intrinsicsFor(frame.intrinsics, grey.size());

    // A camera held still gives the same picture again: every sign seen in it stays where it was.
    const bool still = continuous && stillFrame(grey, previousGrey_);

    std::vector<TargetObservation> out;
    out.reserve(targets.size());
    for (const ImageTargetDescription* t : targets) {
        Track& tr = trackFor(*t);
        const bool seenBefore = tr.lastFrame == frame.index - 1;
        // A fit is taken only with a pose that is plausible beside the last one.
        std::optional<TargetPose> pose;
        auto accept = [&](std::optional<Detection>& d) {
            if (d && seenBefore && !plausibleAfter(tr.corners, d->corners))
                d.reset();
            if (d && !(pose = poseFromCorners(d->corners, tr.features.size, t->widthMetres, k)))
                d.reset();
        };
        std::optional<Detection> seen;
        if (!grey.empty() && still && seenBefore && tr.pose) {
            seen = Detection{};
            seen->corners = tr.corners;
            seen->signPoints = tr.signPoints;
            seen->framePoints = tr.framePoints;
            pose = tr.pose;
            ++stats_.followed;
        } else if (!grey.empty()) {
            // Follow the points of the previous frame when the sign was seen there, until fewer than
            // half of the points of the last full detection (the key frame) follow.
            const bool follow = continuous && !previousPyramid_.empty() && seenBefore && !tr.framePoints.empty() &&
                                tr.flowFrames < options_.redetectEvery;
            if (follow) {
                if (!pyramidBuilt) {
                    cv::buildOpticalFlowPyramid(grey, pyramid, kFlowWindow, kFlowLevels);
                    pyramidBuilt = true;
                }
                std::vector<cv::Point2f> next;
                std::vector<unsigned char> ok;
                std::vector<float> err;
                cv::calcOpticalFlowPyrLK(previousPyramid_, pyramid, tr.framePoints, next, ok, err,
                                         kFlowWindow, kFlowLevels);
                std::vector<cv::Point2f> s, f;
                for (size_t i = 0; i < ok.size(); ++i)
                    if (ok[i]) {
                        s.push_back(tr.signPoints[i]);
                        f.push_back(next[i]);
                    }
                const int least = std::max(options_.minFlowPoints, tr.keyInliers / 2);
                seen = detector_.fit(tr.features, std::move(s), std::move(f), grey.size(), least);
                // Flow drifts a little every frame; the sign's own picture puts it back.
                if (seen)
                    detector_.align(tr.features, grey, *seen);
                accept(seen);
                if (seen) {
                    ++tr.flowFrames;
                    ++stats_.followed;
                }
            }
            if (!seen) {
                if (!features)
                    features = detector_.describeFrame(grey);
                seen = detector_.detect(tr.features, *features);
                accept(seen);
                // Now and then a sign not found is looked for in the frame enlarged: a far one.
                if (!seen && options_.enlargedEvery > 0 && frame.index % options_.enlargedEvery == 0) {
                    if (!enlarged)
                        enlarged = detector_.describeFrameEnlarged(grey);
                    seen = detector_.detect(tr.features, *enlarged);
                    accept(seen);
                }
                tr.flowFrames = 0;
                tr.keyInliers = seen ? seen->inliers() : 0;
                ++stats_.detections;
            }
        }

        if (seen) {
            tr.hits++;
            tr.misses = 0;
            tr.lastSeen = frame.time;
            tr.lastFrame = frame.index;
            tr.signPoints = std::move(seen->signPoints);
            tr.framePoints = std::move(seen->framePoints);
            tr.corners = std::move(seen->corners);
            tr.inliers = static_cast<int>(tr.signPoints.size());
            tr.pose = pose;
            if (tr.status == TrackingStatus::ExtendedTracked || tr.hits >= options_.foundFrames)
                tr.status = TrackingStatus::Tracked;
        } else {
            tr.hits = 0;
            tr.misses++;
            tr.signPoints.clear();
            tr.framePoints.clear();
            tr.inliers = 0;
            if (tr.status == TrackingStatus::Tracked && tr.misses >= options_.lostFrames)
                tr.status = TrackingStatus::ExtendedTracked;
            if (tr.status == TrackingStatus::ExtendedTracked &&
                frame.time - tr.lastSeen >= options_.extendedSeconds)
                tr.status = TrackingStatus::NoPose;
            if (tr.status == TrackingStatus::NoPose)
                tr.pose.reset();
        }
        TargetObservation o;
        o.status = tr.status;
        o.pose = tr.status == TrackingStatus::NoPose ? std::nullopt : tr.pose;
        o.inliers = tr.inliers;
        out.push_back(o);
    }

    // Targets that left every active dataset are forgotten, so that their features go too.
    std::erase_if(tracks_, [&](const auto& entry) {
        for (const ImageTargetDescription* t : targets)
            if (t->name == entry.first)
                return false;
        return true;
    });

    // The next frame follows from this one only when a sign was seen in it.
    const bool anySeen = std::any_of(tracks_.begin(), tracks_.end(),
                                     [&](const auto& e) { return e.second->lastFrame == frame.index; });
    previousGrey_ = grey;
    if (anySeen && !pyramidBuilt)
        cv::buildOpticalFlowPyramid(grey, pyramid, kFlowWindow, kFlowLevels);
    previousPyramid_ = anySeen ? std::move(pyramid) : std::vector<cv::Mat>{};
    return out;
}

} // namespace zq::cvb
