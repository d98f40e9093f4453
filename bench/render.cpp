// The renderer at the demo's size, 1080 x 1920, on one core:
//   - the demo's busiest screen: a question with its cards over the sign (camera view with a
//     full-screen camera picture, the card drawn in 3D on the sign, the answer panel, texts, the
//     goals strip). Goal: under 8 ms median. Beside it, clearing the framebuffer alone (the
//     memory floor of a frame).
//   - PNG encoding of a capture of that screen with the fast settings (zlib level 1, UP filter,
//     beside SUB, which was the default before UP measured smaller and no slower).
//     Goal: under 50 ms and within 1.5 times the size that libpng's default settings give, which
//     are measured in the same run. The sizes are in the counters (bytes).
//
//   build/release/bench/render [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]

#include "app/QuestRunner.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/scene/Engine.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/PngWriter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

using namespace zq;

namespace {

// A camera picture: smooth shapes with sensor noise, as a street seen by a phone.
std::shared_ptr<const Texture> cameraPicture(int w, int h)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 rng(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const int n = static_cast<int>(rng() % 9) - 4;
            p[0] = static_cast<std::uint8_t>(std::clamp(90 + x / 12 + n, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(100 + y / 20 + n, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp((y > h / 2 ? 80 : 160) + n, 0, 255));
            p[3] = 255;
        }
    return std::make_shared<const Texture>("camera", w, h, std::move(px));
}

// The demo played up to the first question's cards, kept for every benchmark.
struct Question
{
    std::istringstream script;
    std::ostringstream out, err;
    std::unique_ptr<app::QuestRunner> runner;
    FrameRenderer* renderer = nullptr;

    Question()
    {
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tests/data/golden/demo-screens.zqs");
        std::string text, line;
        while (std::getline(in, line)) {
            if (line.rfind("shot", 0) == 0)
                continue;
            text += line + "\n";
            if (line.find("Answer0/Title") != std::string::npos)
                break;
        }
        script.str(text);
        app::RunOptions o;
        o.questDir = std::string(ZQ_SOURCE_DIR) + "/demo";
        runner = std::make_unique<app::QuestRunner>(o, script, out, err);
        if (runner->run() != 0)
            throw std::runtime_error("the demo did not reach its first question: " + err.str());
        Engine& e = runner->engine();
        auto& cam = dynamic_cast<HeadlessCamera&>(e.service<CameraDevice>().backend());
        cam.setPicture(cameraPicture(1080, 1920));
        renderer = FrameRenderer::find(e);
        renderer->draw(); // glyphs and fonts cached, as in a running game
    }
    static Question& get()
    {
        static Question q;
        return q;
    }
};

void BM_ClearFramebuffer(benchmark::State& state)
{
    Framebuffer fb(1080, 1920);
    for (auto _ : state) {
        fb.clear(10, 20, 30);
        benchmark::DoNotOptimize(fb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearFramebuffer)->Unit(benchmark::kMillisecond);

void BM_QuestionScreenFrame(benchmark::State& state)
{
    Question& q = Question::get();
    for (auto _ : state) {
        q.renderer->draw();
        benchmark::DoNotOptimize(q.renderer->framebuffer().data());
    }
}
BENCHMARK(BM_QuestionScreenFrame)->Unit(benchmark::kMillisecond);

void encode(benchmark::State& state, const PngOptions& options)
{
    Question& q = Question::get();
    Texture shot = captureScreen(q.runner->engine(), CaptureFormat::Rgb);
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = encodePng(shot, options);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(size);
}

void BM_PngFast(benchmark::State& state) { encode(state, PngOptions{}); }
BENCHMARK(BM_PngFast)->Unit(benchmark::kMillisecond);

// The fast settings with each single filter, to choose between them.
void BM_PngLevel1Sub(benchmark::State& state)
{
    PngOptions o;
    o.filter = PngOptions::Filter::Sub;
    encode(state, o);
}
BENCHMARK(BM_PngLevel1Sub)->Unit(benchmark::kMillisecond);

void BM_PngLevel1Up(benchmark::State& state)
{
    PngOptions o;
    o.filter = PngOptions::Filter::Up;
    encode(state, o);
}
BENCHMARK(BM_PngLevel1Up)->Unit(benchmark::kMillisecond);

void BM_PngLibpngDefaults(benchmark::State& state) { encode(state, PngOptions::libpngDefaults()); }
BENCHMARK(BM_PngLibpngDefaults)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
