// The feature recogniser on 640 x 480 frames from the recognition test set, one target, one core:
// a full detection (describe the frame, match, fit, check), a frame followed by optical flow, the
// recogniser's steady mix of both, describing a sign once, and the matcher alone. OpenCV's stock
// ORB with its brute-force matcher runs in the same binary for comparison.

#include "platform/backends/opencv/CvImage.h"
#include "platform/backends/opencv/FeatureRecogniser.h"
#include "platform/backends/opencv/HammingMatcher.h"
#include "bench/StockPipeline.h"
#include "tools/signset/SignSet.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace zq;

struct Set
{
    std::vector<cv::Mat> signs = signset::loadSigns(std::string(ZQ_SOURCE_DIR) + "/demo/pictures/signs");
    std::shared_ptr<const Texture> sign =
        std::make_shared<const Texture>(cvb::textureOf(signs[0], "sign_01"));
    std::vector<std::shared_ptr<const Texture>> frames; // assorted conditions
    std::vector<std::shared_ptr<const Texture>> held;   // one sign held, swaying
    std::vector<cv::Mat> frameGreys;

    Set()
    {
        auto conds = signset::conditions();
        for (int i = 0; i < 8; ++i) {
            signset::Frame f =
                signset::makeFrame(signs[0], 0, conds[static_cast<size_t>(i * 2) % conds.size()], 1 + i);
            frames.push_back(std::make_shared<const Texture>(cvb::textureOf(f.bgr, "frame")));
            frameGreys.push_back(cvb::greyOf(*frames.back()));
        }
        for (int i = 0; i < 30; ++i) {
            signset::Condition c{.name = "held",
                                 .area = 0.2,
                                 .tilt = 15 + 5 * std::sin(i * 0.3),
                                 .roll = 3 * std::sin(i * 0.2)};
            held.push_back(std::make_shared<const Texture>(
                cvb::textureOf(signset::makeFrame(signs[0], 0, c, 4).bgr, "f")));
        }
    }
};

const Set& set()
{
    static const Set s;
    return s;
}

ImageTargetDescription target()
{
    return {"sign_01", 0.15f, set().sign};
}

void BM_FullDetection(benchmark::State& state)
{
    cvb::SignDetector d;
    cvb::SignFeatures sign = d.describeSign(cvb::greyOf(*set().sign));
    size_t i = 0, found = 0, n = 0;
    for (auto _ : state) {
        const Texture& frame = *set().frames[i++ % set().frames.size()];
        cvb::FrameFeatures f = d.describeFrame(cvb::greyOf(frame));
        found += d.detect(sign, f).has_value();
        ++n;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(n);
}
BENCHMARK(BM_FullDetection)->Unit(benchmark::kMillisecond);

// Every frame followed by flow from the one before (no full detection after the first).
void BM_TrackedFrame(benchmark::State& state)
{
    cvb::FeatureRecogniserOptions o;
    o.redetectEvery = 1 << 30;
    cvb::FeatureRecogniser r(o);
    ImageTargetDescription t = target();
    const ImageTargetDescription* targets[] = {&t};
    long index = 0;
    r.observe({index, 0, set().held[0], std::nullopt}, targets);
    int followed = 0, frames = 0;
    for (auto _ : state) {
        ++index;
        // Back and forth through the held frames, so that no step jumps.
        const size_t n = set().held.size(), k = static_cast<size_t>(index) % (2 * n - 2);
        auto out = r.observe({index, index / 30.0, set().held[k < n ? k : 2 * n - 2 - k], std::nullopt}, targets);
        benchmark::DoNotOptimize(out);
        followed += r.lastFrame().followed;
        ++frames;
    }
    state.counters["followed"] = static_cast<double>(followed) / frames;
    if (followed < frames * 9 / 10)
        state.SkipWithError("fewer than nine frames in ten were followed by flow");
}
BENCHMARK(BM_TrackedFrame)->Unit(benchmark::kMillisecond);

// What the recogniser costs per frame with the sign in view: a full detection every tenth frame.
void BM_RecogniserSteady(benchmark::State& state)
{
    cvb::FeatureRecogniser r;
    ImageTargetDescription t = target();
    const ImageTargetDescription* targets[] = {&t};
    long index = 0;
    for (auto _ : state) {
        // Back and forth through the held frames, so that no step jumps.
        const size_t n = set().held.size(), k = static_cast<size_t>(index) % (2 * n - 2);
        auto out = r.observe({index, index / 30.0, set().held[k < n ? k : 2 * n - 2 - k], std::nullopt}, targets);
        benchmark::DoNotOptimize(out);
        ++index;
    }
}
BENCHMARK(BM_RecogniserSteady)->Unit(benchmark::kMillisecond);

void BM_DescribeSign(benchmark::State& state)
{
    cvb::SignDetector d;
    cv::Mat grey = cvb::greyOf(*set().sign);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.describeSign(grey));
}
BENCHMARK(BM_DescribeSign)->Unit(benchmark::kMillisecond);

// OpenCV's stock pipeline (bench/StockPipeline.h) on the same frames.
void BM_OpenCvStockOrbBruteForce(benchmark::State& state)
{
    const zq::bench::StockPipeline stock(cvb::greyOf(*set().sign));
    size_t i = 0, found = 0, n = 0;
    for (auto _ : state) {
        found += stock.detect(cvb::greyOf(*set().frames[i++ % set().frames.size()])).has_value();
        ++n;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(n);
}
BENCHMARK(BM_OpenCvStockOrbBruteForce)->Unit(benchmark::kMillisecond);

// The matcher alone: a frame's 1,000 descriptors against the sign's (about 3,000).
struct Descriptors
{
    cv::Mat frame, sign;
    Descriptors()
    {
        cvb::SignDetector d;
        sign = d.describeSign(cvb::greyOf(*set().sign)).descriptors;
        frame = d.describeFrame(set().frameGreys[1]).descriptors;
    }
};

void BM_Match_Popcount(benchmark::State& state)
{
    static const Descriptors ds;
    for (auto _ : state)
        benchmark::DoNotOptimize(cvb::matchNearestTwo(ds.frame, ds.sign));
    state.counters["popcount"] = cvb::hammingUsesPopcount();
    state.counters["pairs"] = static_cast<double>(ds.frame.rows) * ds.sign.rows;
}
BENCHMARK(BM_Match_Popcount)->Unit(benchmark::kMillisecond);

void BM_Match_OpenCvBFMatcher(benchmark::State& state)
{
    static const Descriptors ds;
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    for (auto _ : state) {
        std::vector<std::vector<cv::DMatch>> knn;
        matcher.knnMatch(ds.frame, ds.sign, knn, 2);
        benchmark::DoNotOptimize(knn);
    }
}
BENCHMARK(BM_Match_OpenCvBFMatcher)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    cv::setNumThreads(1); // the goals are for one core
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
