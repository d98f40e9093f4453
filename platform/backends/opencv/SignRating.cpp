/*
 * Grades a set of sign pictures by running the detector on them: each is described, pasted into an
 * artificial frame and searched for there, then pairs are compared to see whether one could pass
 * for the other. In rateSigns the lists features, greys, framed and out.signs grow together, one
 * entry per input picture, so one index means the same sign in all four. The rating words come
 * last, because a reported pair overrides what a sign's own numbers gave.
 */
#include "platform/backends/opencv/SignRating.h"

#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/SignDetector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>

namespace zq::cvb {

namespace {

constexpr int kGrid = 4;

double evennessOf(const SignFeatures& f)
{
    // Guards the divisions below: without points or picture area the evenness is 0.
    if (f.points.empty() || f.size.area() == 0)
        return 0;
    int cells[kGrid][kGrid] = {};
    for (const cv::Point2f& p : f.points) {
        // A point on the right edge gives p.x * 4 / width = 4, so the clamp puts it in the last
        // cell, 3.
        int cx = std::clamp(static_cast<int>(p.x * kGrid / f.size.width), 0, kGrid - 1);
        int cy = std::clamp(static_cast<int>(p.y * kGrid / f.size.height), 0, kGrid - 1);
        ++cells[cy][cx];
    }
    // With 800 points an even share is 50 per cell and a quarter of it 12.5, so a cell needs 13 to
    // count. The threshold stays above 0 even for a few points, so an empty cell does not count.
    const double quarterShare = static_cast<double>(f.points.size()) / (kGrid * kGrid) / 4;
    int covered = 0;
    for (auto& row : cells)
        for (int n : row)
            covered += n >= quarterShare;
    return static_cast<double>(covered) / (kGrid * kGrid);
}

// The sign face on, filling a fifth of a plain grey-textured 640 x 480 frame.
cv::Mat inFrame(const cv::Mat& grey)
{
    cv::Mat frame(480, 640, CV_8U);
    // The fixed seed gives the same background on each run, so ratings of the same pictures can be
    // compared.
    cv::RNG rng(7);
    rng.fill(frame, cv::RNG::NORMAL, 128, 20);
    cv::GaussianBlur(frame, frame, cv::Size(), 2);
    // The square root of 61440 is about 248, which becomes the longer side. A square picture thus
    // fills the fifth, a 2:1 one only a tenth, and the pasted rectangle fits within the 480 rows.
    const double side = std::sqrt(0.2 * 640 * 480);
    const double scale = side / std::max(grey.cols, grey.rows);
    cv::Mat small;
    cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
    small.copyTo(frame(cv::Rect((640 - small.cols) / 2, (480 - small.rows) / 2, small.cols, small.rows)));
    return frame;
}

// Matches of b's features to a's that agree on one homography.
int crossMatches(const SignDetector& d, const SignFeatures& a, const SignFeatures& b)
{
    // The second sign plays the frame: its own points and descriptors are passed, with no grey
    // image behind them.
    FrameFeatures asFrame{cv::Mat(), b.size, b.points, b.descriptors};
    DetectorOptions loose = d.options();
    // Four pairs are the fewest that fix a homography, so weak agreement far below the usual 15 is
    // counted too instead of reading as 0.
    loose.minInliers = 4;
    SignDetector any(loose);
    auto det = any.detect(a, asFrame);
    return det ? det->inliers() : 0;
}

} // namespace

SignSetRating rateSigns(const std::vector<std::pair<std::string, const Texture*>>& pictures)
{
    SignDetector detector;
    std::vector<SignFeatures> features;
    std::vector<cv::Mat> greys;
    std::vector<FrameFeatures> framed; // each sign in a frame of its own
    SignSetRating out;
    for (const auto& [name, picture] : pictures) {
        // A null or empty picture still gets its entry, as an empty Mat, to keep the indexes in
        // step. It is not searched for, so foundInStreet stays false and it ends as unusable.
        greys.push_back(picture && !picture->empty() ? greyOf(*picture) : cv::Mat());
        features.push_back(detector.describeSign(greys.back()));
        SignRating r;
        r.name = name;
        r.features = static_cast<int>(features.back().points.size());
        r.evenness = evennessOf(features.back());
        framed.push_back(greys.back().empty() ? FrameFeatures{}
                                              : detector.describeFrame(inFrame(greys.back())));
        if (!greys.back().empty())
            r.foundInStreet = detector.detect(features.back(), framed.back()).has_value();
        out.signs.push_back(r);
    }
    for (size_t i = 0; i < features.size(); ++i)
        for (size_t j = 0; j < features.size(); ++j) {
            if (i == j || greys[i].empty() || greys[j].empty())
                continue;
            // Runs for both orders of a pair, since each sign needs its own closest match. The
            // strict comparison below keeps the earlier sign on a tie and leaves closest empty
            // when nothing matches.
            int m = crossMatches(detector, features[i], features[j]);
            SignRating& r = out.signs[i];
            if (m > r.closestMatches) {
                r.closestMatches = m;
                r.closest = out.signs[j].name;
            }
            // From here on a pair is handled once: three signs give 0/1, 0/2 and 1/2.
            if (j < i)
                continue;
            // Would the recogniser report sign i when it sees sign j, or j for i?
            bool reported = detector.detect(features[i], framed[j]).has_value() ||
                            detector.detect(features[j], framed[i]).has_value();
            // Matching i to j may not give the same count as j to i, so the larger one is kept.
            int both = std::max(m, crossMatches(detector, features[j], features[i]));
            if (reported || both >= kConfusableMatches)
                out.confusable.push_back({out.signs[i].name, out.signs[j].name, both, reported});
        }
    // The tests run from strict to lenient: 900 features at evenness 0.6 miss "good" but still
    // make "fair".
    for (SignRating& r : out.signs) {
        if (!r.foundInStreet || r.features < 100)
            r.rating = "unusable";
        else if (r.features >= 800 && r.evenness >= 0.75)
            r.rating = "good";
        else if (r.features >= 300 && r.evenness >= 0.5)
            r.rating = "fair";
        else
            r.rating = "poor";
        // Both signs of a reported pair become unusable; a pair listed for its match count alone
        // leaves the ratings as they are.
        for (const ConfusablePair& p : out.confusable)
            if (p.reported && (p.a == r.name || p.b == r.name))
                r.rating = "unusable";
    }
    return out;
}

std::string SignSetRating::table() const
{
    // Starts at the length of the heading "sign", so the columns line up even when the names are
    // shorter.
    size_t w = 4;
    for (const SignRating& r : signs)
        w = std::max(w, r.name.size());
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-*s  features  evenness  found  rating    closest other sign\n",
                  static_cast<int>(w), "sign");
    out += line;
    for (const SignRating& r : signs) {
        // The joined string for the last column is a temporary that lives until snprintf returns,
        // so its c_str() is valid here.
        std::snprintf(
            line, sizeof line, "%-*s  %8d  %7.0f%%  %-5s  %-8s  %s\n", static_cast<int>(w), r.name.c_str(),
            r.features, 100 * r.evenness, r.foundInStreet ? "yes" : "no", r.rating.c_str(),
            r.closest.empty() ? "-"
                              : (r.closest + " (" + std::to_string(r.closestMatches) + " matches)").c_str());
        out += line;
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
