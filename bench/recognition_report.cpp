// One run that measures the recogniser for docs/recognition.md: the cost of a full detection beside
// OpenCV's stock pipeline (ORB, brute-force matcher, RANSAC) on the same frames with the accuracy of
// each, recall against blur and against the sign's size in real photographs, and a video followed
// frame by frame. Writes the figures as text and the plots as PNG into OUT_DIR (default: the
// current folder).
//
//   recognition_report [OUT_DIR]

#include "platform/ar/ArView.h"
#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/FeatureRecogniser.h"
#include "platform/backends/opencv/HammingMatcher.h"
#include "bench/StockPipeline.h"
#include "tools/signset/SignSet.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace zq;
using Clock = std::chrono::steady_clock;

// Being volatile makes each read and write of it something the compiler must carry out, so a timed
// call whose count ends up here cannot be dropped as unused.
volatile std::size_t kept = 0;
void benchmark_keep(std::size_t n) { kept = kept + n; }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

cv::Mat grey(const cv::Mat& bgr)
{
    cv::Mat g;
    cv::cvtColor(bgr, g, cv::COLOR_BGR2GRAY);
    return g;
}

// Corner i is compared with corner i, so both lists need at least four points in the same order; a
// quad found in the right place but turned by a quarter counts as far off. The worst distance is
// returned, not the mean: distances 1, 2, 1 and 9 give 9.
double cornerError(const std::vector<cv::Point2f>& got, const std::vector<cv::Point2f>& want)
{
    double worst = 0;
    for (size_t i = 0; i < 4; ++i)
        worst = std::max(worst, static_cast<double>(cv::norm(got[i] - want[i])));
    return worst;
}

// The side of a square with the quad's area, so a tilted sign still gives one length to scale
// tolerances by: 200 x 100 px gives about 141.
double sideOf(const std::vector<cv::Point2f>& q) { return std::sqrt(std::fabs(cv::contourArea(q))); }

// A line plot: x against one or more series of y, with axes and labels.
void plot(const std::filesystem::path& file, const std::string& title, const std::string& xLabel,
          const std::string& yLabel, const std::vector<double>& xs,
          const std::vector<std::pair<std::string, std::vector<double>>>& series, double yMax)
{
    // The margins l, r, t and b leave 630 x 325 px for the curves; t is the largest because the
    // title, the key and the y label sit above them.
    const int w = 720, h = 460, l = 70, r = 20, t = 75, b = 60;
    cv::Mat img(h, w, CV_8UC3, cv::Scalar(255, 255, 255));
    // The x range comes from the first and last entries, so xs must be in rising order and hold at
    // least two different values, as px divides by x1 - x0.
    const double x0 = xs.front(), x1 = xs.back();
    // Maps data to pixels, with y turned over because rows count downwards. Values above yMax are
    // held at the top edge: with yMax 10, an error of 37 is drawn at 10. y = 50 of 100 lands at
    // 460 - 60 - 162.5, so row 237.
    auto px = [&](double x, double y) {
        return cv::Point(static_cast<int>(l + (x - x0) / (x1 - x0) * (w - l - r)),
                         static_cast<int>(h - b - std::min(y, yMax) / yMax * (h - t - b)));
    };
    for (int k = 0; k <= 4; ++k) {
        const double y = yMax * k / 4;
        cv::line(img, px(x0, y), px(x1, y), cv::Scalar(225, 225, 225));
        char s[32];
        std::snprintf(s, sizeof s, "%g", y);
        cv::putText(img, s, px(x0, y) + cv::Point(-60, 5), cv::FONT_HERSHEY_SIMPLEX, 0.45, cv::Scalar(60, 60, 60));
    }
    cv::line(img, px(x0, 0), px(x1, 0), cv::Scalar(0, 0, 0));
    cv::line(img, px(x0, 0), px(x0, yMax), cv::Scalar(0, 0, 0));
    // Far enough left that the first label passes the spacing test below.
    int lastLabel = -1000;
    // Tries about ten labels however long the series is: 120 frames step by 12, while 9 values
    // would give a step of 0 and so use 1.
    for (size_t i = 0; i < xs.size(); i += std::max<size_t>(1, xs.size() / 10)) {
        const cv::Point at = px(xs[i], 0);
        // Needed where x values are unevenly spaced: sizes 0.08 and 0.1 lie 30 px apart, so 0.1
        // goes unlabelled, and 0.125, at 67 px from the last label, gets one.
        if (at.x - lastLabel < 48)
            continue; // labels would run together
        lastLabel = at.x;
        char s[32];
        std::snprintf(s, sizeof s, "%g", xs[i]);
        cv::putText(img, s, at + cv::Point(-12, 20), cv::FONT_HERSHEY_SIMPLEX, 0.45, cv::Scalar(60, 60, 60));
    }
    cv::putText(img, title, {l, 25}, cv::FONT_HERSHEY_SIMPLEX, 0.6, cv::Scalar(0, 0, 0), 1, cv::LINE_AA);
    cv::putText(img, xLabel, {w / 2 - 80, h - 15}, cv::FONT_HERSHEY_SIMPLEX, 0.5, cv::Scalar(0, 0, 0), 1, cv::LINE_AA);
    cv::putText(img, yLabel, {5, t - 12}, cv::FONT_HERSHEY_SIMPLEX, 0.45, cv::Scalar(0, 0, 0), 1, cv::LINE_AA);
    const cv::Scalar colours[] = {{200, 90, 20}, {30, 30, 210}, {40, 150, 40}};
    for (size_t s = 0; s < series.size(); ++s) {
        const auto& ys = series[s].second;
        for (size_t i = 0; i < ys.size(); ++i) {
            // NaN marks a missing value. It draws no dot, and the check on ys[i - 1] below keeps a
            // line from bridging the gap, so a lone value between two gaps still shows as a dot.
            if (std::isnan(ys[i]))
                continue;
            cv::circle(img, px(xs[i], ys[i]), 3, colours[s % 3], cv::FILLED, cv::LINE_AA);
            if (i > 0 && !std::isnan(ys[i - 1]))
                cv::line(img, px(xs[i - 1], ys[i - 1]), px(xs[i], ys[i]), colours[s % 3], 2, cv::LINE_AA);
        }
        // The key in a row under the title, clear of the curves.
        const cv::Point key(l + 20 + 220 * static_cast<int>(s), 50);
        // Keys start 220 px apart, at x = 90, 310 and 530, so three series fit the width; longer
        // names would run into the next key.
        cv::line(img, key + cv::Point(0, -5), key + cv::Point(18, -5), colours[s % 3], 2, cv::LINE_AA);
        cv::putText(img, series[s].first, key + cv::Point(24, 0), cv::FONT_HERSHEY_SIMPLEX, 0.45, colours[s % 3], 1,
                    cv::LINE_AA);
    }
    cv::imwrite(file.string(), img);
}

} // namespace

// Describes each sign once for both pipelines, then runs three parts that share those
// descriptions: cost and accuracy, recall, and a video. A second argument of "cost" ends the run
// after the first part, and OUT_DIR must then be given before it.
int main(int argc, char** argv)
{
    cv::setNumThreads(1); // the figures are for one core
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    // Has to come before the report is opened, since an ofstream does not create missing folders.
    std::filesystem::create_directories(out);
    const auto signs = signset::loadSigns(std::string(ZQ_SOURCE_DIR) + "/demo/pictures/signs");
    cvb::SignDetector detector;
    // models and stock are filled in the order of signs, so one index si picks the same sign in
    // all three.
    std::vector<cvb::SignFeatures> models;
    std::vector<zq::bench::StockPipeline> stock;
    for (const cv::Mat& s : signs) {
        models.push_back(detector.describeSign(grey(s)));
        stock.emplace_back(grey(s));
    }
    std::ofstream txt(out / "recognition_report.txt");
    // Sends each line to the console and to the report file alike, so the tables can be followed
    // while the run goes on.
    auto say = [&](const std::string& line) {
        std::printf("%s\n", line.c_str());
        txt << line << "\n";
    };

    // 1. Cost and accuracy beside the stock pipeline, on the same frames.
    {
        // Conditions without a sign are left out because every frame here is scored against the
        // true corners.
        std::vector<signset::Condition> conds;
        for (const auto& c : signset::conditions())
            if (!c.noSign)
                conds.push_back(c);
        double oursMs = 0, stockMs = 0, oursErr = 0, stockErr = 0, describeMs = 0, alignMs = 0, matchMs = 0, enlargedMs = 0;
        int frames = 0, oursFound = 0, stockFound = 0;
        // Takes every second condition and every third sign to keep the run short while still
        // spreading over both lists.
        for (size_t ci = 0; ci < conds.size(); ci += 2)
            for (size_t si = 0; si < signs.size(); si += 3) {
                const signset::Frame f = signset::makeFrame(signs[si], int(si), conds[ci], 7);
                const cv::Mat g = grey(f.bgr);
                const double side = sideOf(f.corners);
                // Each pipeline three times, interleaved, the fastest of each counted: the machine is
                // shared, and what is measured is the work, not the neighbours.
                std::optional<cvb::Detection> d;
                // Declared outside the repetitions, like d, because the result of the last one is
                // scored after the loop.
                std::optional<std::vector<cv::Point2f>> s;
                // Each minimum starts above any real time. bestAlign keeps this value if the sign
                // is not found, which the sum below has to allow for.
                double bestOurs = 1e9, bestStock = 1e9, bestDescribe = 1e9, bestAlign = 1e9, bestMatch = 1e9, bestEnlarged = 1e9;
                for (int rep = 0; rep < 3; ++rep) {
                    auto t0 = Clock::now();
                    const cvb::FrameFeatures ff = detector.describeFrame(g);
                    auto td = Clock::now();
                    d = detector.detect(models[si], ff);
                    auto t1 = Clock::now();
                    s = stock[si].detect(g);
                    auto t2 = Clock::now();
                    // Runs from t0 to t1, describing and detecting together, while bestDescribe
                    // covers the first step alone. Each minimum is taken separately, so the parts
                    // may come from different repetitions and need not add up exactly to the
                    // whole.
                    bestOurs = std::min(bestOurs, ms(t1 - t0));
                    bestDescribe = std::min(bestDescribe, ms(td - t0));
                    bestStock = std::min(bestStock, ms(t2 - t1));
                    // The enlarged look and the lone matching below are timed outside t0 to t1, so
                    // they add nothing to this recogniser's own figure.
                    auto te = Clock::now();
                    benchmark_keep(detector.describeFrameEnlarged(g).points.size());
                    bestEnlarged = std::min(bestEnlarged, ms(Clock::now() - te));
                    auto tm = Clock::now();
                    benchmark_keep(cvb::matchNearestTwo(ff.descriptors, models[si].descriptors).size());
                    bestMatch = std::min(bestMatch, ms(Clock::now() - tm));
                    if (d) {
                        // Aligning works on a copy, so that d reaches the scoring below just as
                        // detect returned it.
                        cvb::Detection again = *d;
                        auto ta = Clock::now();
                        detector.align(models[si], g, again);
                        bestAlign = std::min(bestAlign, ms(Clock::now() - ta));
                    }
                }
                oursMs += bestOurs;
                stockMs += bestStock;
                describeMs += bestDescribe;
                // Without a detection bestAlign is still 1e9, which would swamp the sum, so such a
                // frame adds 0.
                alignMs += d ? bestAlign : 0;
                matchMs += bestMatch;
                enlargedMs += bestEnlarged;
                ++frames;
                // Found right means that every corner lies within a fifth of the sign's side: 20
                // px for a sign 100 px across. Errors are summed over these frames alone, so a
                // wild report lowers the found count but does not spoil the mean.
                if (d && cornerError(d->corners, f.corners) < 0.2 * side) {
                    ++oursFound;
                    oursErr += cornerError(d->corners, f.corners);
                }
                if (s && cornerError(*s, f.corners) < 0.2 * side) {
                    ++stockFound;
                    stockErr += cornerError(*s, f.corners);
                }
            }
        char line[400];
        say("## Cost beside OpenCV's stock pipeline (" + std::to_string(frames) + " frames, one core)");
        say("| pipeline | ms a frame | found right | mean worst-corner error of those (px) |");
        say("|---|---:|---:|---:|");
        // The mean error divides by the number found right, so it is printed as 0 when that number
        // is 0.
        std::snprintf(line, sizeof line, "| this recogniser (full detection) | %.2f | %d (%.0f%%) | %.2f |", oursMs / frames,
                      oursFound, 100.0 * oursFound / frames, oursFound ? oursErr / oursFound : 0.0);
        say(line);
        std::snprintf(line, sizeof line, "| stock ORB + brute force + RANSAC | %.2f | %d (%.0f%%) | %.2f |",
                      stockMs / frames, stockFound, 100.0 * stockFound / frames, stockFound ? stockErr / stockFound : 0.0);
        say(line);
        std::snprintf(line, sizeof line,
                      "cost ratio: %.2f (of this recogniser's %.2f ms: describing the frame %.2f, matching %.2f, "
                      "aligning a found sign about %.2f)",
                      oursMs / stockMs, oursMs / frames, describeMs / frames, matchMs / frames, alignMs / frames);
        say(line);
        std::snprintf(line, sizeof line,
                      "describing the frame enlarged (the far look, every third frame while a sign is not found): %.2f ms",
                      enlargedMs / frames);
        say(line);
    }

    if (argc > 2 && std::string(argv[2]) == "cost")
        return 0;

    // 2. Recall against blur and against size, in photographs.
    auto recallOver = [&](const signset::Condition& c, bool enlarged = false) {
        // Looks for each sign in two frames made for it with fixed seeds, 13 and 26. The same
        // condition therefore gives the same frames on each call, and columns of the tables can be
        // compared.
        int found = 0, n = 0;
        for (size_t si = 0; si < signs.size(); ++si)
            for (int seed = 1; seed <= 2; ++seed) {
                const signset::Frame f = signset::makeFrame(signs[si], int(si), c, std::uint64_t(seed) * 13);
                auto d = detector.detect(models[si], detector.describeFrame(grey(f.bgr)));
                // The enlarged look is a second try after the plain one reports nothing. A plain
                // report in the wrong place is not retried and counts as a miss.
                if (!d && enlarged)
                    d = detector.detect(models[si], detector.describeFrameEnlarged(grey(f.bgr)));
                // The && reads d's corners after checking that d holds a detection, and adds 1 or
                // 0.
                found += d && cornerError(d->corners, f.corners) < 0.2 * sideOf(f.corners);
                ++n;
            }
        return 100.0 * found / n;
    };
    {
        std::vector<double> sigmas{0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}, photo, street;
        say("\n## Recall against blur (sign at 20% of the frame, tilted 15 deg)");
        say("| blur sigma | photographs | generated streets |");
        say("|---:|---:|---:|");
        for (double s : sigmas) {
            photo.push_back(recallOver({.name = "b", .area = 0.2, .tilt = 15, .blur = s, .photo = true}));
            street.push_back(recallOver({.name = "b", .area = 0.2, .tilt = 15, .blur = s}));
            char line[120];
            std::snprintf(line, sizeof line, "| %.1f | %.0f%% | %.0f%% |", s, photo.back(), street.back());
            say(line);
        }
        plot(out / "recall_blur.png", "Recall against blur (sign at 20% of the frame)", "Gaussian blur sigma, px",
             "recall %", sigmas, {{"photographs", photo}, {"generated streets", street}}, 100);
    }
    {
        std::vector<double> shares{0.08, 0.1, 0.125, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5}, photo, street, photoBig;
        say("\n## Recall against size (the sign's height as a share of the frame's, tilted 15 deg)");
        say("| height share | photographs | generated streets | photographs, with the enlarged look |");
        say("|---:|---:|---:|---:|");
        for (double h : shares) {
            // The condition takes the sign's area as a share of a 640 x 480 frame, so the height
            // share is converted as for a square: 0.2 is 96 px high, and 96 * 96 / 307200 = 0.03.
            const double area = (h * 480) * (h * 480) / (640.0 * 480.0);
            photo.push_back(recallOver({.name = "s", .area = area, .tilt = 15, .photo = true}));
            street.push_back(recallOver({.name = "s", .area = area, .tilt = 15}));
            // The same condition as for photo but with the second try, so the difference between
            // the two columns comes from the enlarged look.
            photoBig.push_back(recallOver({.name = "s", .area = area, .tilt = 15, .photo = true}, true));
            char line[120];
            std::snprintf(line, sizeof line, "| %.3f | %.0f%% | %.0f%% | %.0f%% |", h, photo.back(), street.back(),
                          photoBig.back());
            say(line);
        }
        // Wrong reports of the enlarged look: every sign looked for in frames that show another
        // sign or none.
        int wrong = 0, looks = 0;
        for (bool photoBackground : {false, true})
            for (int seed = 1; seed <= 4; ++seed) {
                const signset::Frame f = signset::makeFrame(
                    signs[0], 0, {.name = "n", .area = 0.04, .tilt = 10, .noSign = seed % 2 == 0, .photo = photoBackground},
                    std::uint64_t(seed) * 5);
                const cvb::FrameFeatures big = detector.describeFrameEnlarged(grey(f.bgr));
                // Even seeds make frames without a sign, so all signs are looked for; odd seeds
                // show sign 0, which is skipped because finding it would be right. With N signs
                // that makes 8N - 4 looks, and any detection among them is a wrong report,
                // wherever it lies.
                for (size_t si = seed % 2 == 0 ? 0 : 1; si < signs.size(); ++si, ++looks)
                    wrong += detector.detect(models[si], big).has_value();
            }
        char wl[160];
        std::snprintf(wl, sizeof wl, "wrong reports of the enlarged look: %d of %d looks for a sign not in the frame", wrong,
                      looks);
        say(wl);
        plot(out / "recall_scale.png", "Recall against the sign's size", "sign height / frame height", "recall %",
             shares, {{"photographs", photo}, {"generated streets", street}, {"photographs, enlarged look", photoBig}}, 100);
    }

    // 3. A video: the sign carried across a photograph, away for a while, back; frame by frame.
    {
        // One recogniser sees the whole video, as it follows signs from one frame to the next; the
        // frames must go to it in order.
        cvb::FeatureRecogniser recogniser;
        ImageTargetDescription target{"sign_01", 0.15f, std::make_shared<const Texture>(cvb::textureOf(signs[0], "s"))};
        const ImageTargetDescription* targets[] = {&target};
        const cv::Mat background = signset::photoBackground(signset::kFrameSize, 21);
        // The same intrinsics place the sign in the picture and project the found pose back, so
        // the two sets of corners can be compared.
        const CameraIntrinsics k = defaultIntrinsics(640, 480);
        std::vector<double> xs, errs;
        say("\n## Video, frame by frame (120 frames at 30 a second; the sign away in frames 60-74)");
        say("| frame | sign in view | status | inliers | corner error (px) |");
        say("|---:|---|---|---:|---:|");
        int tracked = 0, withSign = 0, longestGap = 0, gap = 0, over5 = 0;
        for (int i = 0; i < 120; ++i) {
            const bool away = i >= 60 && i < 75;
            signset::Frame f;
            f.bgr = background.clone();
            const double u = i / 119.0;
            // The sign drifts from x = 200 to 440 over the video with a sway of up to 20 px, while
            // its width swings between 60 and 180 px.
            const double cx = 200 + 240 * u + 20 * std::sin(i * 0.3), cy = 220 + 40 * std::sin(i * 0.11);
            const double width = 120 + 60 * std::sin(i * 0.05);
            const double tilt = 30 * std::sin(i * 0.07), roll = 10 * std::sin(i * 0.09);
            const std::vector<cv::Point2f> quad = signset::squareSignQuad(cx, cy, width, tilt, roll, k);
            if (!away)
                signset::placeSign(f, signs[0], quad);
            // Blurred after the sign is placed, so that the sign and the background are equally
            // soft and the pasted edge is not unnaturally sharp.
            cv::GaussianBlur(f.bgr, f.bgr, cv::Size(), 0.8);
            CameraFrame frame{i, i / 30.0, std::make_shared<const Texture>(cvb::textureOf(f.bgr, "f")), std::nullopt};
            const TargetObservation o = recogniser.observe(frame, targets).at(0);
            // The pose's corners back in the picture (the sign 0.15 m square; x across, z up).
            double err = NAN;
            if (o.pose && !away) {
                std::vector<cv::Point2f> back;
                // Half of the 0.15 m side each way, so these must change with the target's width.
                // They go round from the top left by the top right, the order in which cornerError
                // pairs them with quad.
                for (Vec3 c : {Vec3{-0.075f, 0, 0.075f}, Vec3{0.075f, 0, 0.075f}, Vec3{0.075f, 0, -0.075f},
                               Vec3{-0.075f, 0, -0.075f}}) {
                    const Vec3 p = o.pose->rotation * c + o.pose->position;
                    // A pinhole projection: y is subtracted because it points up in the camera's
                    // space while rows count down. A point at x = 0.075 and z = 0.6 lands fx *
                    // 0.125 to the right of cx.
                    back.emplace_back(k.cx + k.fx * p.x / p.z, k.cy - k.fy * p.y / p.z);
                }
                err = cornerError(back, quad);
            }
            const bool isTracked = o.status == TrackingStatus::Tracked;
            if (!away) {
                ++withSign;
                tracked += isTracked;
                // Written as !(err <= 5) so that a tracked frame without a pose, whose err is NaN,
                // also counts; err > 5 would be false for it.
                over5 += isTracked && !(err <= 5);
                // Frames with the sign away leave gap as it is, so a run goes on across them:
                // untracked in 58, 59, 75 and 76 makes 4.
                gap = isTracked ? 0 : gap + 1;
                longestGap = std::max(longestGap, gap);
            }
            xs.push_back(i);
            // A pose reported without the Tracked status still has its error in the table, but
            // leaves a gap in the plot.
            errs.push_back(isTracked ? err : NAN);
            char errText[16] = "-";
            if (!std::isnan(err))
                std::snprintf(errText, sizeof errText, "%.1f", err);
            char line[160];
            std::snprintf(line, sizeof line, "| %d | %s | %s | %d | %s |", i, away ? "no" : "yes",
                          trackingStatusName(o.status), o.inliers,
                          errText);
            say(line);
        }
        char line[200];
        std::snprintf(line, sizeof line,
                      "frames with the sign: %d, tracked: %d, tracked more than 5 px off: %d, longest run untracked "
                      "while in view: %d frames",
                      withSign, tracked, over5, longestGap);
        say(line);
        plot(out / "video_corner_error.png", "Corner error along the video (gaps: not tracked or sign away)", "frame",
             "worst corner error, px", xs, {{"tracked", errs}}, 10);
    }
    return 0;
}
