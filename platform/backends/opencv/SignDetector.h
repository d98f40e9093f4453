#pragma once

#include "platform/ar/CameraFrame.h"
#include "platform/ar/TargetObservation.h"

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <vector>

namespace zq::cvb {

// The features of one sign, taken once from its picture: keypoints in the picture's own pixels
// and their binary descriptors. The picture is described at two sizes so that a sign far away
// (a tenth of the frame) still meets features of its own scale, and squeezed to half its width and
// half its height, as a sign seen at a slant of about 60 degrees looks.
struct SignFeatures
{
    cv::Size size; // of the picture
    std::vector<cv::Point2f> points;
    cv::Mat descriptors; // CV_8U, one 32-byte row per point
    cv::Mat thumbnail;   // the picture small and soft, to check a found sign against (CV_32F)
    cv::Mat grey;        // the picture in grey, longer side at most 256, to align found signs on
};

// Features of one camera frame.
struct FrameFeatures
{
    cv::Mat grey;
    cv::Size size;
    std::vector<cv::Point2f> points;
    cv::Mat descriptors;
    double sharpness = 0; // mean absolute Laplacian at half size; below 6 the frame counts as blurred
};

// A sign found in a frame: the homography from the sign's picture to the frame and the matches
// that agree with it.
struct Detection
{
    cv::Matx33d homography;
    std::vector<cv::Point2f> signPoints, framePoints; // the inliers, pair by pair
    std::vector<cv::Point2f> corners;                 // the picture's corners in the frame
    int inliers() const { return static_cast<int>(signPoints.size()); }
};

struct DetectorOptions
{
    int frameFeatures = 700;
    int signFeatures = 1000;
    float ratio = 0.8f;   // nearest / second nearest, Lowe's test
    int maxDistance = 80; // bits of 256
    int minInliers = 12;
    double reprojection = 4.0; // pixels, for RANSAC
    double minCornerSide = 12; // pixels: a smaller quad is noise
};

class SignDetector
{
public:
    explicit SignDetector(DetectorOptions options = {});

    SignFeatures describeSign(const cv::Mat& grey) const;
    FrameFeatures describeFrame(const cv::Mat& grey) const;
    // The frame enlarged 1.6 times before it is described (points in the frame's own pixels): a far
    // sign, down to about a tenth of the frame's height, shows enough points there. Dearer (about
    // twice describeFrame); the recogniser looks this way now and then for a sign not found.
    FrameFeatures describeFrameEnlarged(const cv::Mat& grey) const;
    // The sign in the frame, when enough matches agree and the quad is sane.
    std::optional<Detection> detect(const SignFeatures& sign, const FrameFeatures& frame) const;
    // Whether the frame, warped back by the detection, looks like the sign: most textured cells of
    // its inner part correlate with the sign's picture. Signs of one set share a frame and corner
    // marks, so matches on those alone must not pass as the sign.
    bool looksLike(const SignFeatures& sign, const cv::Mat& frameGrey, const Detection& d) const;
    // Aligns the detection on the frame's pixels (the sign's own picture against the frame, by the
    // enhanced correlation coefficient): corners to a fraction of a pixel where features put them
    // some pixels off, and no drift when they came from flow. Keeps d when the alignment fails or
    // would move the sign too far (a quarter of its size at a strong correlation, a twentieth at a
    // weak one). Returns the correlation reached (0 when not aligned).
    double align(const SignFeatures& sign, const cv::Mat& frameGrey, Detection& d) const;
    // Fits the homography to pairs found some other way (tracked points) and checks it the same way.
    std::optional<Detection> fit(const SignFeatures& sign, std::vector<cv::Point2f> signPts,
                                 std::vector<cv::Point2f> framePts, cv::Size frameSize, int minInliers) const;

    const DetectorOptions& options() const { return options_; }

private:
    FrameFeatures describeFrameWith(cv::Feature2D& orb, const cv::Mat& grey, double sharpness, double enlarge) const;

    DetectorOptions options_;
    cv::Ptr<cv::Feature2D> frameOrb_, frameOrbSoft_, frameOrbEnlarged_, signOrb_, signOrbSmall_, signOrbTiny_, signOrbSlanted_;
};

// Whether four corners make a quad that a flat sign seen by a camera can give: convex, no side
// shorter than minSide, no angle too sharp, not tiny beside its own sides.
bool saneQuad(const std::vector<cv::Point2f>& corners, double minSide);

// The camera's lens: the backend's when given, else the default one (lensFor).
CameraIntrinsics intrinsicsFor(const std::optional<CameraIntrinsics>& given, cv::Size frame);
// The sign's pose in the camera's frame from its corners in the frame and its printed width.
std::optional<TargetPose> poseFromCorners(const std::vector<cv::Point2f>& corners, cv::Size signSize,
                                          float widthMetres, const CameraIntrinsics& k);

} // namespace zq::cvb
