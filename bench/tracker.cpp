// The tracker's cost per frame with one active image target: the tracker phase alone, steady (the
// sign stays in view, no report) and with a report every frame (the sign comes and goes).

#include "platform/ar/ArSession.h"
#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct OneTarget
{
    zq::Engine engine;
    zq::HeadlessAr ar = zq::installHeadlessAr(engine);
    zq::ImageTargetBehaviour* target = nullptr;
    int reports = 0;

    OneTarget()
    {
        engine.log().setSink(nullptr);
        engine.log().setMinLevel(zq::LogLevel::Info); // report lines would measure the log
        engine.frame();
        auto& tracker = ar.session.objectTracker();
        auto picture =
            std::make_shared<const zq::Texture>("Sign", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 128));
        tracker.runtimeImageSource().setFromTexture(picture, 0.15f, "Sign");
        zq::DataSet& ds = tracker.createDataSet();
        target = &ds.createTrackable(tracker.runtimeImageSource(), "Sign");
        target->registerOnStatusChanged([this](const zq::StatusChangeResult&) { ++reports; });
        tracker.activateDataSet(ds);
        ar.recogniser.showSign("Sign");
        ar.session.trackPhase(engine);
    }
};

void BM_TrackerPhase_Steady(benchmark::State& state)
{
    OneTarget f;
    for (auto _ : state)
        f.ar.session.trackPhase(f.engine);
    benchmark::DoNotOptimize(f.target->status());
    if (f.reports != 1)
        state.SkipWithError("a steady sign raised reports");
}
BENCHMARK(BM_TrackerPhase_Steady);

void BM_TrackerPhase_ReportEveryFrame(benchmark::State& state)
{
    OneTarget f;
    bool shown = true;
    for (auto _ : state) {
        shown = !shown;
        if (shown)
            f.ar.recogniser.showSign("Sign");
        else
            f.ar.recogniser.hideSign("Sign");
        f.ar.session.trackPhase(f.engine);
    }
    state.counters["reports"] = f.reports;
}
BENCHMARK(BM_TrackerPhase_ReportEveryFrame);

} // namespace

BENCHMARK_MAIN();
