#include "platform/backends/opencv/SignDetector.h"

#include "platform/ar/ArView.h"
#include "platform/backends/opencv/HammingMatcher.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::cvb {

namespace {

// The two sizes a sign's picture is described at (its longer side, in pixels). With the detector's
// own pyramid below each, the larger covers a sign from about a third of the frame up to all of
// it, the smaller one down to about 60 pixels across.
constexpr int kSignSide = 480;
constexpr int kSmallSignSide = 200;
constexpr int kTinySignSide = 90;
constexpr int kPad = 32; // about ORB's patch
// The thumbnail that found signs are checked against, and its grid of cells.
constexpr int kThumb = 96;
constexpr int kCells = 6;
constexpr int kThumbMargin = 12; // the shared frame of a sign set lies outside this
// The sign's picture kept for alignment, and the sizes it is aligned at (about its size in the frame).
constexpr int kAlignSide = 256;
constexpr int kAlignMin = 48, kAlignMax = 96;
// A correlation from which the aligned sign is trusted over its features.
constexpr double kAlignTrusted = 0.7;
// Pixels (plus 2% of the quad's longest side) that a pose may miss the seen corners by.
constexpr double kMaxCornerReprojection = 3.0;

// Mean absolute Laplacian of the frame at half size: about 25 for a sharp street, 16-28 for a
// sharp photograph, 5-7 under a blur of sigma 2, 3-4 under sigma 3.
double sharpnessOf(const cv::Mat& grey)
{
    cv::Mat small, lap;
    cv::resize(grey, small, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    cv::Laplacian(small, lap, CV_16S);
    return cv::mean(cv::abs(lap))[0];
}
constexpr double kBlurredBelow = 6;
constexpr double kEnlarge = 1.6;

cv::Mat resizedTo(const cv::Mat& grey, int side, double& scale)
{
    scale = static_cast<double>(side) / std::max(grey.cols, grey.rows);
    cv::Mat out;
    cv::resize(grey, out, cv::Size(), scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    return out;
}

void append(SignFeatures& f, const std::vector<cv::KeyPoint>& kps, const cv::Mat& desc, cv::Vec2d scale)
{
    for (const cv::KeyPoint& k : kps)
        f.points.emplace_back(static_cast<float>(k.pt.x / scale[0]), static_cast<float>(k.pt.y / scale[1]));
    if (f.descriptors.empty())
        f.descriptors = desc.clone();
    else if (!desc.empty())
        cv::vconcat(f.descriptors, desc, f.descriptors);
}

double cross(cv::Point2f o, cv::Point2f a, cv::Point2f b)
{
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

std::vector<cv::Point2f> cornersOf(const cv::Matx33d& h, cv::Size s)
{
    std::vector<cv::Point2f> src{{0, 0},
                                 {static_cast<float>(s.width), 0},
                                 {static_cast<float>(s.width), static_cast<float>(s.height)},
                                 {0, static_cast<float>(s.height)}};
    std::vector<cv::Point2f> dst;
    cv::perspectiveTransform(src, dst, cv::Mat(h));
    return dst;
}

} // namespace

SignDetector::SignDetector(DetectorOptions options) : options_(options)
{
    // The frame needs few pyramid levels: the sign's own two sizes carry the scale range.
    frameOrb_ = cv::ORB::create(options_.frameFeatures, 1.3f, 3);
    // A blurred frame's corners are faint: its detector takes weaker ones (FAST threshold 8 for 20).
    frameOrbSoft_ = cv::ORB::create(options_.frameFeatures, 1.3f, 3, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 8);
    // Far signs: the frame enlarged, one level, more points (they spread over more pixels).
    frameOrbEnlarged_ = cv::ORB::create(options_.frameFeatures * 2, 1.2f, 1);
    signOrb_ = cv::ORB::create(options_.signFeatures, 1.2f, 8);
    signOrbSmall_ = cv::ORB::create(options_.signFeatures / 3, 1.2f, 5);
    signOrbTiny_ = cv::ORB::create(options_.signFeatures / 4, 1.2f, 4);
    signOrbSlanted_ = cv::ORB::create(options_.signFeatures / 3, 1.2f, 8);
}

SignFeatures SignDetector::describeSign(const cv::Mat& grey) const
{
    SignFeatures f;
    f.size = grey.size();
    if (grey.empty())
        return f;
    {
        double scale = 1;
        cv::Mat img = resizedTo(grey, kSignSide, scale);
        std::vector<cv::KeyPoint> kps;
        cv::Mat desc;
        signOrb_->detectAndCompute(img, cv::noArray(), kps, desc);
        append(f, kps, desc, cv::Vec2d(scale, scale));
    }
    // Small views, as a far sign looks: ORB finds nothing within its patch's reach of a picture's
    // edge, which on a small picture is most of it, so these are described with their edges
    // continued outwards, and only the points on the sign are kept.
    for (auto [side, orb] : {std::pair{kSmallSignSide, signOrbSmall_}, std::pair{kTinySignSide, signOrbTiny_}}) {
        double scale = 1;
        cv::Mat img = resizedTo(grey, side, scale), padded;
        cv::copyMakeBorder(img, padded, kPad, kPad, kPad, kPad, cv::BORDER_REPLICATE);
        std::vector<cv::KeyPoint> kps, onSign;
        cv::Mat desc;
        orb->detect(padded, kps);
        for (cv::KeyPoint k : kps)
            if (k.pt.x >= kPad && k.pt.y >= kPad && k.pt.x < kPad + img.cols && k.pt.y < kPad + img.rows)
                onSign.push_back(k);
        orb->compute(padded, onSign, desc);
        for (cv::KeyPoint& k : onSign)
            k.pt -= cv::Point2f(kPad, kPad);
        append(f, onSign, desc, cv::Vec2d(scale, scale));
    }
    // Slanted views: ORB is not affine invariant, and a sign seen from the side is narrower.
    for (cv::Vec2d squeeze : {cv::Vec2d(0.5, 1.0), cv::Vec2d(1.0, 0.5)}) {
        double scale = 1;
        cv::Mat img = resizedTo(grey, kSignSide, scale);
        cv::resize(img, img, cv::Size(), squeeze[0], squeeze[1], cv::INTER_AREA);
        std::vector<cv::KeyPoint> kps;
        cv::Mat desc;
        signOrbSlanted_->detectAndCompute(img, cv::noArray(), kps, desc);
        append(f, kps, desc, cv::Vec2d(scale * squeeze[0], scale * squeeze[1]));
    }
    double gs = 1;
    f.grey = std::max(grey.cols, grey.rows) > kAlignSide ? resizedTo(grey, kAlignSide, gs) : grey.clone();
    cv::Mat thumb;
    cv::resize(grey, thumb, cv::Size(kThumb, kThumb), 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(thumb, thumb, cv::Size(), 1.0);
    thumb.convertTo(f.thumbnail, CV_32F);
    return f;
}

FrameFeatures SignDetector::describeFrameWith(cv::Feature2D& orb, const cv::Mat& grey, double sharpness,
                                              double enlarge) const
{
    FrameFeatures f;
    f.grey = grey;
    f.size = grey.size();
    if (grey.empty())
        return f;
    cv::Mat img = grey;
    if (enlarge != 1)
        cv::resize(grey, img, cv::Size(), enlarge, enlarge, cv::INTER_LINEAR);
    std::vector<cv::KeyPoint> kps;
    f.sharpness = sharpness;
    orb.detectAndCompute(img, cv::noArray(), kps, f.descriptors);
    f.points.reserve(kps.size());
    for (const cv::KeyPoint& k : kps)
        f.points.emplace_back(static_cast<float>(k.pt.x / enlarge), static_cast<float>(k.pt.y / enlarge));
    return f;
}

FrameFeatures SignDetector::describeFrame(const cv::Mat& grey) const
{
    const double sharpness = grey.empty() ? 0 : sharpnessOf(grey);
    return describeFrameWith(sharpness < kBlurredBelow ? *frameOrbSoft_ : *frameOrb_, grey, sharpness, 1);
}

FrameFeatures SignDetector::describeFrameEnlarged(const cv::Mat& grey) const
{
    return describeFrameWith(*frameOrbEnlarged_, grey, grey.empty() ? 0 : sharpnessOf(grey), kEnlarge);
}

std::optional<Detection> SignDetector::detect(const SignFeatures& sign, const FrameFeatures& frame) const
{
    if (sign.descriptors.empty() || frame.descriptors.empty())
        return std::nullopt;
    std::vector<NearestTwo> nn = matchNearestTwo(frame.descriptors, sign.descriptors);
    std::vector<cv::Point2f> signPts, framePts;
    for (size_t i = 0; i < nn.size(); ++i) {
        const NearestTwo& m = nn[i];
        if (m.best < 0 || m.bestDistance > options_.maxDistance ||
            static_cast<float>(m.bestDistance) >= options_.ratio * static_cast<float>(m.secondDistance))
            continue;
        signPts.push_back(sign.points[static_cast<size_t>(m.best)]);
        framePts.push_back(frame.points[i]);
    }
    auto d = fit(sign, std::move(signPts), std::move(framePts), frame.size, options_.minInliers);
    if (d && !looksLike(sign, frame.grey, *d))
        return std::nullopt;
    if (d)
        align(sign, frame.grey, *d);
    return d;
}

bool SignDetector::looksLike(const SignFeatures& sign, const cv::Mat& frameGrey, const Detection& d) const
{
    if (sign.thumbnail.empty() || frameGrey.empty())
        return true;
    // Thumbnail pixels to frame pixels: scale up to the picture, then the homography.
    cv::Matx33d toSign(static_cast<double>(sign.size.width) / kThumb, 0, 0, 0,
                       static_cast<double>(sign.size.height) / kThumb, 0, 0, 0, 1);
    cv::Mat patch;
    cv::warpPerspective(frameGrey, patch, cv::Mat(d.homography * toSign), cv::Size(kThumb, kThumb),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::GaussianBlur(patch, patch, cv::Size(), 1.0);
    patch.convertTo(patch, CV_32F);
    const int cell = (kThumb - 2 * kThumbMargin) / kCells;
    int textured = 0, alike = 0;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            cv::Rect r(kThumbMargin + cx * cell, kThumbMargin + cy * cell, cell, cell);
            cv::Scalar ms, ss, mp, sp;
            cv::meanStdDev(sign.thumbnail(r), ms, ss);
            if (ss[0] < 8)
                continue; // a plain patch tells nothing
            ++textured;
            cv::meanStdDev(patch(r), mp, sp);
            if (sp[0] < 2)
                continue;
            cv::Mat a = sign.thumbnail(r) - ms[0], b = patch(r) - mp[0];
            double ncc = a.dot(b) / (ss[0] * sp[0] * r.area());
            alike += ncc > 0.5;
        }
    return textured == 0 || alike * 3 >= textured;
}

std::optional<Detection> SignDetector::fit(const SignFeatures& sign, std::vector<cv::Point2f> signPts,
                                           std::vector<cv::Point2f> framePts, cv::Size frameSize,
                                           int minInliers) const
{
    if (static_cast<int>(signPts.size()) < std::max(minInliers, 4))
        return std::nullopt;
    std::vector<unsigned char> mask;
    cv::Mat h = cv::findHomography(signPts, framePts, cv::RANSAC, options_.reprojection, mask, 1000, 0.995);
    if (h.empty())
        return std::nullopt;
    Detection d;
    d.homography = cv::Matx33d(h);
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) {
            d.signPoints.push_back(signPts[i]);
            d.framePoints.push_back(framePts[i]);
        }
    if (d.inliers() < minInliers)
        return std::nullopt;
    // Agreeing matches bunched in one small patch of the sign are more likely chance than the sign.
    std::vector<cv::Point2f> hull;
    cv::convexHull(d.signPoints, hull);
    if (cv::contourArea(hull) < 0.04 * sign.size.area())
        return std::nullopt;
    d.corners = cornersOf(d.homography, sign.size);
    if (!saneQuad(d.corners, options_.minCornerSide))
        return std::nullopt;
    // A sign has to overlap the frame, and no corner may lie far outside it: a fit that throws a
    // corner a frame's width away is chance, not a sign seen from close by.
    cv::Rect2f box = cv::boundingRect(d.corners);
    const cv::Rect2f frameBox(0, 0, static_cast<float>(frameSize.width), static_cast<float>(frameSize.height));
    if ((box & frameBox).area() <= 0)
        return std::nullopt;
    const float mx = 0.5f * frameBox.width, my = 0.5f * frameBox.height;
    for (const cv::Point2f& c : d.corners)
        if (c.x < -mx || c.y < -my || c.x > frameBox.width + mx || c.y > frameBox.height + my)
            return std::nullopt;
    return d;
}

double SignDetector::align(const SignFeatures& sign, const cv::Mat& frameGrey, Detection& d) const
{
    if (sign.grey.empty() || frameGrey.empty() || d.corners.size() != 4)
        return 0;
    double longest = 0;
    for (size_t i = 0; i < 4; ++i)
        longest = std::max(longest, static_cast<double>(cv::norm(d.corners[i] - d.corners[(i + 1) % 4])));
    const int side = std::clamp(static_cast<int>(longest), kAlignMin, kAlignMax);
    // Only the part of the frame around the sign is looked at (the alignment filters and
    // differentiates all of the picture it is given).
    cv::Rect box = cv::boundingRect(d.corners);
    const int pad = 8 + static_cast<int>(0.1 * longest);
    box = cv::Rect(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad) &
          cv::Rect(0, 0, frameGrey.cols, frameGrey.rows);
    if (box.width < 8 || box.height < 8)
        return 0;
    const cv::Matx33d shift(1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
    cv::Matx33d h = d.homography;
    double rho = 0;
    const int sides[] = {side};
    const int steps[] = {30};
    for (int pass = 0; pass < 1; ++pass) {
        if (steps[pass] == 0)
            continue;
        double k = 1;
        cv::Mat templ = resizedTo(sign.grey, sides[pass], k);
        // Template pixels to sign pixels, then the homography to the frame.
        const cv::Matx33d toSign(static_cast<double>(sign.size.width) / templ.cols, 0, 0, 0,
                                 static_cast<double>(sign.size.height) / templ.rows, 0, 0, 0, 1);
        cv::Mat warp = cv::Mat(shift * h * toSign);
        warp.convertTo(warp, CV_32F);
        try {
            rho = cv::findTransformECC(
                templ, frameGrey(box), warp, cv::MOTION_HOMOGRAPHY,
                cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, steps[pass], 1e-4), cv::noArray(),
                3);
        } catch (const cv::Exception&) {
            return 0; // did not converge
        }
        cv::Matx33d w;
        cv::Mat(warp).convertTo(cv::Mat(3, 3, CV_64F, w.val), CV_64F);
        h = shift.inv() * w * toSign.inv();
    }
    std::vector<cv::Point2f> corners = cornersOf(h, sign.size);
    // A weak correlation may have slid onto something else: then only a small correction is taken.
    const double reach = rho >= kAlignTrusted ? 0.25 : 0.05;
    for (size_t i = 0; i < 4; ++i)
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y) ||
            cv::norm(corners[i] - d.corners[i]) > reach * longest)
            return 0;
    if (!saneQuad(corners, options_.minCornerSide))
        return 0;
    d.homography = h;
    d.corners = std::move(corners);
    return rho;
}

bool saneQuad(const std::vector<cv::Point2f>& c, double minSide)
{
    if (c.size() != 4)
        return false;
    double longest = 0;
    for (int i = 0; i < 4; ++i) {
        cv::Point2f a = c[static_cast<size_t>(i)], b = c[static_cast<size_t>((i + 1) % 4)],
                    n = c[static_cast<size_t>((i + 2) % 4)];
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
            return false;
        double side = std::hypot(b.x - a.x, b.y - a.y), next = std::hypot(n.x - b.x, n.y - b.y);
        if (side < minSide)
            return false;
        longest = std::max(longest, side);
        // Convex and not mirrored: the corners turn the same way as the picture's (clockwise with
        // y down); and no corner sharper than about 12 degrees.
        double turn = cross(a, b, n);
        if (turn <= 0 || turn / (side * next) < 0.2)
            return false;
    }
    double area = std::fabs(cv::contourArea(c));
    if (area < 0.05 * longest * longest)
        return false;
    // No extreme skew: opposite sides of a sign seen at up to about 70 degrees differ by less than
    // four times.
    for (int i = 0; i < 2; ++i) {
        const double s1 = cv::norm(c[static_cast<size_t>(i)] - c[static_cast<size_t>(i + 1)]);
        const double s2 = cv::norm(c[static_cast<size_t>(i + 2)] - c[static_cast<size_t>((i + 3) % 4)]);
        if (std::max(s1, s2) > 4 * std::min(s1, s2))
            return false;
    }
    return true;
}

CameraIntrinsics intrinsicsFor(const std::optional<CameraIntrinsics>& given, cv::Size frame)
{
    // The renderer's camera model assumes the same lens, so poses land where the picture shows them.
    return lensFor(given, frame.width, frame.height);
}

namespace {

Quat quatFromMatrix(const cv::Matx33d& m)
{
    double tr = m(0, 0) + m(1, 1) + m(2, 2), x, y, z, w;
    if (tr > 0) {
        double s = std::sqrt(tr + 1.0) * 2;
        w = 0.25 * s;
        x = (m(2, 1) - m(1, 2)) / s;
        y = (m(0, 2) - m(2, 0)) / s;
        z = (m(1, 0) - m(0, 1)) / s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        double s = std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2)) * 2;
        w = (m(2, 1) - m(1, 2)) / s;
        x = 0.25 * s;
        y = (m(0, 1) + m(1, 0)) / s;
        z = (m(0, 2) + m(2, 0)) / s;
    } else if (m(1, 1) > m(2, 2)) {
        double s = std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2)) * 2;
        w = (m(0, 2) - m(2, 0)) / s;
        x = (m(0, 1) + m(1, 0)) / s;
        y = 0.25 * s;
        z = (m(1, 2) + m(2, 1)) / s;
    } else {
        double s = std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1)) * 2;
        w = (m(1, 0) - m(0, 1)) / s;
        x = (m(0, 2) + m(2, 0)) / s;
        y = (m(1, 2) + m(2, 1)) / s;
        z = 0.25 * s;
    }
    return Quat{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)}
        .normalized();
}

} // namespace

std::optional<TargetPose> poseFromCorners(const std::vector<cv::Point2f>& corners, cv::Size signSize,
                                          float widthMetres, const CameraIntrinsics& k)
{
    if (corners.size() != 4 || signSize.width <= 0 || signSize.height <= 0)
        return std::nullopt;
    const double w = widthMetres, h = widthMetres * signSize.height / static_cast<double>(signSize.width);
    // The sign's plane in OpenCV's convention: x right, y down the picture, z into it.
    std::vector<cv::Point3d> object{
        {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
    std::vector<cv::Point2d> image(corners.begin(), corners.end());
    cv::Matx33d cam(k.fx, 0, k.cx, 0, k.fy, k.cy, 0, 0, 1);
    // The plane's homography gives the pose directly ([r1 r2 t] up to scale); a few iterations on
    // the corners then polish it. (The planar solver in Debian's OpenCV returns no turn at all for
    // a sign held upside down.)
    std::vector<cv::Point2f> plane{{static_cast<float>(-w / 2), static_cast<float>(-h / 2)},
                                   {static_cast<float>(w / 2), static_cast<float>(-h / 2)},
                                   {static_cast<float>(w / 2), static_cast<float>(h / 2)},
                                   {static_cast<float>(-w / 2), static_cast<float>(h / 2)}};
    cv::Mat hm = cv::getPerspectiveTransform(plane, corners);
    if (hm.empty())
        return std::nullopt;
    cv::Matx33d a = cam.inv() * cv::Matx33d(hm);
    cv::Vec3d a1(a(0, 0), a(1, 0), a(2, 0)), a2(a(0, 1), a(1, 1), a(2, 1)), a3(a(0, 2), a(1, 2), a(2, 2));
    double n = (cv::norm(a1) + cv::norm(a2)) / 2;
    if (!(n > 0))
        return std::nullopt;
    double lambda = (a3[2] < 0 ? -1 : 1) / n;
    cv::Vec3d r1 = a1 * lambda, r2 = a2 * lambda, t0 = a3 * lambda;
    cv::Matx33d r0(r1[0], r2[0], 0, r1[1], r2[1], 0, r1[2], r2[2], 0);
    cv::Vec3d r3 = r1.cross(r2);
    r0(0, 2) = r3[0];
    r0(1, 2) = r3[1];
    r0(2, 2) = r3[2];
    cv::SVD svd(r0);
    cv::Matx33d rOrtho = cv::Matx33d(cv::Mat(svd.u * svd.vt));
    cv::Vec3d rvec, tvec = t0;
    cv::Rodrigues(rOrtho, rvec);
    // Near face on a flat sign's pose has two readings that fit its corners almost alike, and an
    // iterative polish may slide into the wrong one: of the homography's pose, its polish and the
    // planar solver's two, the one that puts the corners back best is taken.
    auto error = [&](const cv::Vec3d& rv, const cv::Vec3d& tv) {
        std::vector<cv::Point2d> back;
        cv::projectPoints(object, rv, tv, cam, cv::noArray(), back);
        double worst = 0;
        for (size_t i = 0; i < 4; ++i)
            worst = std::max(worst, cv::norm(back[i] - image[i]));
        return worst;
    };
    std::vector<std::pair<cv::Vec3d, cv::Vec3d>> candidates{{rvec, tvec}};
    {
        cv::Vec3d rv = rvec, tv = tvec;
        cv::solvePnP(object, image, cam, cv::noArray(), rv, tv, true, cv::SOLVEPNP_ITERATIVE);
        candidates.emplace_back(rv, tv);
    }
    try {
        std::vector<cv::Mat> rvs, tvs;
        cv::solvePnPGeneric(object, image, cam, cv::noArray(), rvs, tvs, false, cv::SOLVEPNP_IPPE);
        for (size_t i = 0; i < rvs.size() && i < tvs.size(); ++i) {
            cv::Vec3d rv(rvs[i]), tv(tvs[i]);
            cv::solvePnP(object, image, cam, cv::noArray(), rv, tv, true, cv::SOLVEPNP_ITERATIVE);
            candidates.emplace_back(rv, tv);
        }
    } catch (const cv::Exception&) {
        // a degenerate quad: the others stand
    }
    double best = std::numeric_limits<double>::max();
    for (const auto& [rv, tv] : candidates)
        if (double e = error(rv, tv); e < best && tv[2] > 0) {
            best = e;
            rvec = rv;
            tvec = tv;
        }
    // A pose that cannot put the corners back near where they were seen is not this sign's.
    double longest = 0;
    for (size_t i = 0; i < 4; ++i)
        longest = std::max(longest, cv::norm(image[i] - image[(i + 1) % 4]));
    if (!(best <= kMaxCornerReprojection + 0.02 * longest)) {
        return std::nullopt;
    }
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    // OpenCV's camera looks along z with y down; ours has y up: flip y (S). The sign's own axes
    // (x along its width, y out of its face, z up its picture) in OpenCV's sign frame are the
    // columns of M.
    const cv::Matx33d s(1, 0, 0, 0, -1, 0, 0, 0, 1);
    const cv::Matx33d m(1, 0, 0, 0, 0, -1, 0, -1, 0);
    cv::Matx33d re = s * r * m;
    cv::Vec3d t = s * tvec;
    // Every corner in front of the camera, not only the middle.
    for (const cv::Point3d& c : object) {
        const cv::Vec3d p = r * cv::Vec3d(c.x, c.y, c.z) + tvec;
        if (!(p[2] > 0))
            return std::nullopt; // behind the camera
    }
    return TargetPose{Vec3{static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2])},
                      quatFromMatrix(re)};
}

} // namespace zq::cvb
