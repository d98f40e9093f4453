/*
 * Rates a set of sign pictures by trial: a picture is painted into synthetic cluttered frames at
 * known places, and the ordinary SignDetector has to find it there. rateSigns first measures the
 * signs one by one, then compares them in pairs, and gives the verdicts last, because a confusable
 * pair can overrule a good score. The measuring pass keeps one described frame per sign, which the
 * pair pass searches for the other signs. The random numbers come from fixed seeds, so scores can
 * be compared between runs. table() works purely on the finished result.
 */
#include "platform/backends/opencv/SignRating.h"

#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/SignDetector.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zq::cvb {

namespace {

// Cells per side for evennessOf. With 16 cells, the 0.5 limit in rateSigns means that 8 of them
// must be covered.
constexpr int kGrid = 4;

// Counts the points per cell and returns the share of cells that reach quarterShare. The early
// return matters for a sign without points: its threshold would be 0, each empty cell would pass
// and the result would be a perfect 1.
double evennessOf(const SignFeatures& f)
{
    if (f.points.empty() || f.size.area() == 0)
        return 0;
    int cells[kGrid][kGrid] = {};
    for (const cv::Point2f& p : f.points) {
        // On a picture 200 wide, x = 130 gives 2.6, so column 2. A point right on the far edge
        // would give 4, and the clamp puts it in column 3.
        int cx = std::clamp(static_cast<int>(p.x * kGrid / f.size.width), 0, kGrid - 1);
        int cy = std::clamp(static_cast<int>(p.y * kGrid / f.size.height), 0, kGrid - 1);
        ++cells[cy][cx];
    }
    // For 800 points an even share is 50 per cell and the threshold 12.5, so a cell needs 13. Up
    // to 64 points the threshold is at most 1, and a single point covers a cell.
    const double quarterShare = static_cast<double>(f.points.size()) / (kGrid * kGrid) / 4;
    int covered = 0;
    for (auto& row : cells)
        for (int n : row)
            covered += n >= quarterShare;
    return static_cast<double>(covered) / (kGrid * kGrid);
}

// A cluttered 640 x 480 grey scene: blocks and bars of many sizes and tones over grain.
cv::Mat clutter(std::uint64_t seed)
{
    cv::Mat frame(480, 640, CV_8U);
    cv::RNG rng(seed);
    rng.fill(frame, cv::RNG::NORMAL, 120, 25);
    for (int i = 0; i < 140; ++i) {
        const int w = rng.uniform(6, 120), h = rng.uniform(6, 120);
        // Blocks may start up to 20 pixels outside the frame or run past its far edges;
        // cv::rectangle clips them. The upper bound of uniform is exclusive, so tones run from 0
        // to 255.
        cv::rectangle(frame, cv::Rect(rng.uniform(-20, 640), rng.uniform(-20, 480), w, h),
                      cv::Scalar(rng.uniform(0, 256)), cv::FILLED);
    }
    cv::GaussianBlur(frame, frame, cv::Size(), 1.2);
    return frame;
}

// The sign seen in one view over clutter, and its corners there.
cv::Mat viewOf(const cv::Mat& grey, const RatingView& v, int seed, std::vector<cv::Point2f>& corners)
{
    // Scene and jitter draw from separate generators that depend on the seed alone. Seed 0
    // therefore gives the same background and the same random offsets in each view, and results
    // differ between views because of the view itself.
    cv::RNG rng(static_cast<std::uint64_t>(seed) * 7 + 3);
    cv::Mat frame = clutter(static_cast<std::uint64_t>(seed) + 11);
    // Half the frame's width over the tangent of half a 60 degree field of view: 320 / 0.577,
    // about 554 pixels.
    const double f = 640 * 0.5 / std::tan(30 * CV_PI / 180); // the default lens
    const double aspect = static_cast<double>(grey.rows) / grey.cols;
    // Chosen so that the sign, seen face on, fills v.height of the frame. A square sign at 0.45
    // gets 554 / 216, a depth of about 2.57, and projects to 554 / 2.57 = 216 of the 480 rows.
    const double depth = f * aspect / (v.height * 480); // the sign is 1 unit wide
    // Odd seeds tilt the other way, so the two tries of a 45 degree view see the sign from
    // opposite sides, at 41 to 49 degrees. Face-on views also get up to 4 degrees of tilt.
    const double t = (v.tilt + rng.uniform(-4.0, 4.0)) * (seed % 2 ? -1 : 1) * CV_PI / 180;
    const double r = (v.roll + rng.uniform(-6.0, 6.0)) * CV_PI / 180;
    // The right-hand matrix acts first: the sign tilts about its own vertical axis, then the
    // tilted sign rolls in the image plane.
    const cv::Matx33d rot = cv::Matx33d(std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0, 0, 0, 1) *
                            cv::Matx33d(std::cos(t), 0, std::sin(t), 0, 1, 0, -std::sin(t), 0, std::cos(t));
    // Shifts the sign by up to 96 pixels sideways and about 58 up or down. Dividing by f and
    // multiplying by depth turns these pixels into sign widths at that distance.
    const cv::Vec3d centre(rng.uniform(-0.15, 0.15) * 640 / f * depth, rng.uniform(-0.12, 0.12) * 480 / f * depth,
                           depth);
    corners.clear();
    // Top left, top right, bottom right, bottom left, with y pointing down. src below must keep
    // this order, and rateSigns compares these corners index by index with the detected ones.
    for (cv::Vec3d p : {cv::Vec3d(-0.5, -aspect / 2, 0), cv::Vec3d(0.5, -aspect / 2, 0), cv::Vec3d(0.5, aspect / 2, 0),
                        cv::Vec3d(-0.5, aspect / 2, 0)}) {
        const cv::Vec3d q = rot * p + centre;
        corners.emplace_back(static_cast<float>(320 + f * q[0] / q[2]), static_cast<float>(240 + f * q[1] / q[2]));
    }
    const std::vector<cv::Point2f> src{{0, 0},
                                       {static_cast<float>(grey.cols), 0},
                                       {static_cast<float>(grey.cols), static_cast<float>(grey.rows)},
                                       {0, static_cast<float>(grey.rows)}};
    const cv::Mat h = cv::getPerspectiveTransform(src, corners);
    cv::Mat warped, mask;
    cv::warpPerspective(grey, warped, h, frame.size(), cv::INTER_AREA);
    // A white picture warped the same way marks where the sign lies. Without this mask the black
    // surround of warped would wipe out the clutter.
    cv::warpPerspective(cv::Mat(grey.size(), CV_8U, cv::Scalar(255)), mask, h, frame.size());
    warped.copyTo(frame, mask > 128);
    // Blurring comes after the pasting, so sign, background and the seam between them soften
    // alike.
    if (v.blur > 0)
        cv::GaussianBlur(frame, frame, cv::Size(), v.blur);
    if (v.gain != 1 || v.noise > 0) {
        cv::Mat n(frame.size(), CV_32F), img;
        rng.fill(n, cv::RNG::NORMAL, 0, std::max(v.noise, 1e-6));
        // The gain is applied before the noise, so dimming does not weaken the noise: at gain 0.4
        // a tone of 200 becomes 80, with a spread of 6 on top. The sum is made in floats and
        // clamped to 0..255 on the way back.
        frame.convertTo(img, CV_32F, v.gain);
        img += n;
        img.convertTo(frame, CV_8U);
    }
    return frame;
}

// Pairs of the sign's own features that look alike but lie apart and agree on one mapping of the
// sign onto itself (a turn, a mirror, a repeat): a symmetric or repetitive sign; 0 when none.
int selfMatches(const SignFeatures& f)
{
    if (f.descriptors.rows < 8)
        return 0;
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::vector<std::vector<cv::DMatch>> knn;
    // A feature's nearest neighbour is normally itself at distance 0, and its copies at other
    // scales follow, so eight neighbours are fetched to leave room for real look-alikes.
    matcher.knnMatch(f.descriptors, f.descriptors, knn, 8);
    const double apart = 0.08 * std::max(f.size.width, f.size.height);
    std::vector<cv::Point2f> a, b;
    for (const auto& row : knn) {
        // The nearest two that lie elsewhere on the sign (the same place at another size is itself).
        const cv::DMatch* first = nullptr;
        const cv::DMatch* second = nullptr;
        // Neighbours come sorted by distance, so the first two that pass the apart test are the
        // closest ones elsewhere. On a picture with a longer side of 500, apart is 40 pixels.
        for (const cv::DMatch& m : row) {
            if (cv::norm(f.points[static_cast<size_t>(m.queryIdx)] - f.points[static_cast<size_t>(m.trainIdx)]) < apart)
                continue;
            (first ? second : first) = &m;
            if (second)
                break;
        }
        // Fewer than 64 differing bits, and clearly better than the runner-up: 40 against 60
        // passes (limit 48), 40 against 45 does not (limit 36). With no runner-up the first test
        // decides alone.
        if (first && first->distance < 64 && (!second || first->distance < 0.8f * second->distance)) {
            a.push_back(f.points[static_cast<size_t>(first->queryIdx)]);
            b.push_back(f.points[static_cast<size_t>(first->trainIdx)]);
        }
    }
    if (a.size() < 8)
        return 0;
    std::vector<unsigned char> mask;
    // The mask marks the pairs that fit the mapping within 4 pixels. Under a half turn or a
    // mirror, two matching features can be counted from both ends, since each of them looks for
    // its partner.
    cv::Mat h = cv::findHomography(a, b, cv::RANSAC, 4.0, mask, 1000, 0.995);
    return h.empty() ? 0 : cv::countNonZero(mask);
}

// Lowest selfMatches count that earns the symmetry advice; it does not touch the rating.
constexpr int kSymmetric = 30;

// Matches of b's features to a's that agree on one homography.
int crossMatches(const SignDetector& d, const SignFeatures& a, const SignFeatures& b)
{
    // Sign b poses as a camera frame without pixels, so detect works from its points and
    // descriptors, in b's picture coordinates.
    FrameFeatures asFrame{cv::Mat(), b.size, b.points, b.descriptors};
    DetectorOptions loose = d.options();
    // Lowered to the four pairs a homography needs, so that weak agreement is still counted rather
    // than reported as 0. The result can differ when a and b are swapped.
    loose.minInliers = 4;
    SignDetector any(loose);
    auto det = any.detect(a, asFrame);
    return det ? det->inliers() : 0;
}

} // namespace

// features, greys, framed and out.signs run parallel to pictures, so a missing picture still gets
// an entry in each. It has no views, hence recall 0 and the rating "unusable".
SignSetRating rateSigns(const std::vector<std::pair<std::string, const Texture*>>& pictures)
{
    SignDetector detector;
    std::vector<SignFeatures> features;
    std::vector<cv::Mat> greys;
    std::vector<FrameFeatures> framed; // each sign in a frame of its own (its first view)
    SignSetRating out;
    for (const auto& [name, picture] : pictures) {
        greys.push_back(picture && !picture->empty() ? greyOf(*picture) : cv::Mat());
        features.push_back(detector.describeSign(greys.back()));
        SignRating r;
        r.name = name;
        r.features = static_cast<int>(features.back().points.size());
        r.evenness = evennessOf(features.back());
        framed.emplace_back();
        if (!greys.back().empty()) {
            // Measured: the views, two of each, the sign looked for in every one.
            std::vector<int> missed(ratingViews().size());
            for (size_t v = 0; v < ratingViews().size(); ++v)
                for (int seed = 0; seed < 2; ++seed) {
                    std::vector<cv::Point2f> corners;
                    const cv::Mat frame = viewOf(greys.back(), ratingViews()[v], seed, corners);
                    FrameFeatures ff = detector.describeFrame(frame);
                    auto d = detector.detect(features.back(), ff);
                    double err = 0;
                    for (size_t k = 0; d && k < 4; ++k)
                        err = std::max(err, static_cast<double>(cv::norm(d->corners[k] - corners[k])));
                    // The worst corner may be off by a fifth of the sign's apparent size: 43
                    // pixels for a sign of 216 x 216. Corners are compared by index, so a
                    // symmetric sign found upside down counts as missed.
                    const bool right = d && err < 0.2 * std::sqrt(std::fabs(cv::contourArea(corners)));
                    if (!ratingViews()[v].hard) {
                        ++r.views;
                        r.found += right;
                    }
                    missed[v] += !right;
                    // Moved away only after detect has used it. The pair pass relies on the first
                    // entry of ratingViews being a plain view that shows the sign large.
                    if (v == 0 && seed == 0)
                        framed.back() = std::move(ff);
                }
            const auto& vs = ratingViews();
            auto missedAny = [&](auto pick) {
                for (size_t v = 0; v < vs.size(); ++v)
                    if (pick(vs[v]) && missed[v])
                        return true;
                return false;
            };
            // Far views: the smallest height at which it is still found both times.
            double smallest = 0;
            // Plain views found with both seeds count. Found at 0.45, 0.3 and 0.2 but missed at
            // 0.15, the sign gets 0.2 and the advice says 20%; with no such view the text falls
            // back to 45%.
            for (size_t v = 0; v < vs.size(); ++v)
                if (vs[v].tilt == 0 && vs[v].roll == 0 && vs[v].blur == 0 && vs[v].gain == 1 && !missed[v] &&
                    (smallest == 0 || vs[v].height < smallest))
                    smallest = vs[v].height;
            if (missedAny([](const RatingView& v) { return v.height < 0.3 && v.tilt == 0 && v.blur == 0; })) {
                char line[160];
                std::snprintf(line, sizeof line, "larger print: missed when it fills less than %.0f%% of the picture's height",
                              100 * (smallest > 0 ? smallest : 0.45));
                r.advice.push_back(line);
            }
            if (r.features < 300 || r.evenness < 0.5 || missedAny([](const RatingView& v) { return v.tilt >= 40 && !v.hard; }))
                r.advice.push_back("more texture: fine detail spread over all of it (" +
                                   std::string(r.features < 300 || r.evenness < 0.5 ? "its features are few or bunch"
                                                                                   : "tilted views are missed") +
                                   ")");
            if (missedAny([](const RatingView& v) { return v.blur > 0 || v.gain < 1; }))
                r.advice.push_back("bolder contrast: blurred or dim views are missed");
            if (const int self = selfMatches(features.back()); self >= kSymmetric)
                r.advice.push_back("less symmetry: " + std::to_string(self) +
                                   " of its features match others of its own elsewhere on it");
        }
        out.signs.push_back(r);
    }
    for (size_t i = 0; i < features.size(); ++i)
        for (size_t j = 0; j < features.size(); ++j) {
            if (i == j || greys[i].empty() || greys[j].empty())
                continue;
            int m = crossMatches(detector, features[i], features[j]);
            SignRating& r = out.signs[i];
            // On a tie the earlier sign stays. With no matches at all closest remains empty, and
            // table() prints a dash.
            if (m > r.closestMatches) {
                r.closestMatches = m;
                r.closest = out.signs[j].name;
            }
            // The closest sign needs both orders of i and j, but a confusable pair is listed once,
            // from i < j.
            if (j < i)
                continue;
            // Would the recogniser report sign i when it sees sign j, or j for i?
            bool reported = detector.detect(features[i], framed[j]).has_value() ||
                            detector.detect(features[j], framed[i]).has_value();
            int both = std::max(m, crossMatches(detector, features[j], features[i]));
            if (reported || both >= kConfusableMatches)
                out.confusable.push_back({out.signs[i].name, out.signs[j].name, both, reported});
        }
    for (SignRating& r : out.signs) {
        const double recall = r.recall();
        // With the 16 views that count, "good" takes 15 finds, "fair" 12 and "poor" 7.
        r.rating = recall >= 0.9 ? "good" : recall >= 0.7 ? "fair" : recall >= 0.4 ? "poor" : "unusable";
        // Only a pair that was really reported condemns its two signs; one listed for its match
        // count alone keeps its ratings.
        for (const ConfusablePair& p : out.confusable)
            if (p.reported && (p.a == r.name || p.b == r.name))
                r.rating = "unusable";
    }
    return out;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// advice in rateSigns picks views by their numbers, so a changed value may move a view into
// another piece of advice.
const std::vector<RatingView>& ratingViews()
{
    // what, height share, tilt, roll, blur, gain, noise
    static const std::vector<RatingView> v{
        {"near, face on", 0.45, 0, 0, 0, 1, 0},   {"middle, face on", 0.3, 0, 0, 0, 1, 0},
        {"far, face on", 0.2, 0, 0, 0, 1, 0},     {"very far, face on", 0.15, 0, 0, 0, 1, 0},
        {"tilted 45 deg", 0.3, 45, 0, 0, 1, 0},   {"tilted 60 deg", 0.35, 60, 0, 0, 1, 0, true},
        {"turned 90 deg", 0.3, 0, 90, 0, 1, 0},   {"blur sigma 2", 0.3, 0, 0, 2, 1, 0},
        {"dim, noisy", 0.3, 0, 0, 0, 0.4, 6},
    };
    return v;
}

std::string SignSetRating::table() const
{
    size_t w = 4;
    for (const SignRating& r : signs)
        w = std::max(w, r.name.size());
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-*s  features  evenness  found in views  rating    closest other sign\n",
                  static_cast<int>(w), "sign");
    out += line;
    for (const SignRating& r : signs) {
        char found[32];
        std::snprintf(found, sizeof found, "%d/%d %3.0f%%", r.found, r.views, 100 * r.recall());
        // The temporary string behind c_str() lives until the snprintf call is over, so the
        // pointer is good for as long as it is read.
        std::snprintf(
            line, sizeof line, "%-*s  %8d  %7.0f%%  %-14s  %-8s  %s\n", static_cast<int>(w), r.name.c_str(),
            r.features, 100 * r.evenness, found, r.rating.c_str(),
            r.closest.empty() ? "-"
                              : (r.closest + " (" + std::to_string(r.closestMatches) + " matches)").c_str());
        out += line;
        for (const std::string& a : r.advice)
            out += std::string(w + 2, ' ') + "to change: " + a + "\n";
    }
    if (confusable.empty()) {
        out += "Confusable pairs: none\n";
    } else {
        out += "Confusable pairs:\n";
        for (const ConfusablePair& p : confusable)
            out += "  " + p.a + " / " + p.b + ": " + std::to_string(p.matches) + " matches agree" +
                   (p.reported ? ", one is reported for the other" : "") + "\n";
    }
    return out;
}

} // namespace zq::cvb
