// Tween engine throughput: one benchmark iteration is one frame's advance of every tween.
//
//   FloatTweens/shared_owner   100,000 float-field tweens into one array of one owner
//   FloatTweens/own_owner      the same, each tween with an owner object of its own
//   FloatSetterTweens          100,000 tweens through a getter and setter (member functions)
//   PlainArrayFloor            the same easing arithmetic on plain arrays: the floor to compare with
//   TransformMoves/local|world 10,000 position tweens of scene transforms
//
// The "per_tween" counter is the time per tween per frame.

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace zq;

constexpr int kFloats = 100000;
constexpr int kTransforms = 10000;
constexpr double kFrame = 1.0 / 60;

// Endless back-and-forth legs of a few seconds: every tween stays running through the benchmark and
// the loop hand-over is exercised now and then, as in a scene full of pulsing decorations.
float legOf(int i)
{
    return 2.0f + static_cast<float>(i % 7) * 0.25f;
}

struct Owner : Object
{
    std::vector<float> values;
    float value = 0;
    float get() const { return value; }
    void set(float v) { value = v; }
};

void perTween(benchmark::State& state, int n)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FloatTweens(benchmark::State& state, bool shared)
{
    Engine engine;
    TweenEngine& tweens = installTweens(engine);
    Owner one;
    one.values.assign(kFloats, 0);
    std::vector<std::unique_ptr<Owner>> owners;
    for (int i = 0; i < kFloats; ++i) {
        if (shared) {
            tweens.tweenFloat(one, &one.values[i], 100, legOf(i)).setLoops(-1, LoopKind::Yoyo);
        } else {
            owners.push_back(std::make_unique<Owner>());
            tweens.tweenFloat(*owners.back(), &owners.back()->value, 100, legOf(i))
                .setLoops(-1, LoopKind::Yoyo);
        }
    }
    for (auto _ : state)
        tweens.advance(kFrame, kFrame);
    perTween(state, kFloats);
    benchmark::DoNotOptimize(one.values.data());
}
BENCHMARK_CAPTURE(FloatTweens, shared_owner, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FloatTweens, own_owner, false)->Unit(benchmark::kMicrosecond);

void FloatSetterTweens(benchmark::State& state)
{
    Engine engine;
    TweenEngine& tweens = installTweens(engine);
    std::vector<std::unique_ptr<Owner>> owners;
    for (int i = 0; i < kFloats; ++i) {
        owners.push_back(std::make_unique<Owner>());
        tweens.tweenFloat(*owners.back(), &Owner::get, &Owner::set, 100, legOf(i))
            .setLoops(-1, LoopKind::Yoyo);
    }
    for (auto _ : state)
        tweens.advance(kFrame, kFrame);
    perTween(state, kFloats);
}
BENCHMARK(FloatSetterTweens)->Unit(benchmark::kMicrosecond);

// The same work without an engine: time, loop hand-over, default ease, a write, on plain arrays.
void PlainArrayFloor(benchmark::State& state)
{
    std::vector<double> elapsed(kFloats, 0);
    std::vector<float> duration(kFloats), inverse(kFloats), from(kFloats, 0), to(kFloats, 100),
        out(kFloats, 0);
    std::vector<int> leg(kFloats, 0);
    for (int i = 0; i < kFloats; ++i) {
        duration[i] = legOf(i);
        inverse[i] = 1 / duration[i];
    }
    for (auto _ : state) {
        for (int i = 0; i < kFloats; ++i) {
            double e = elapsed[i] + kFrame;
            if (e >= duration[i]) {
                e -= duration[i];
                ++leg[i];
            }
            elapsed[i] = e;
            float f = static_cast<float>(e * inverse[i]);
            if (leg[i] & 1)
                f = 1 - f;
            float p = ease(kDefaultEase, f);
            out[i] = from[i] + (to[i] - from[i]) * p;
        }
        benchmark::ClobberMemory();
    }
    perTween(state, kFloats);
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(PlainArrayFloor)->Unit(benchmark::kMicrosecond);

void TransformMoves(benchmark::State& state, bool world)
{
    Engine engine;
    TweenEngine& tweens = installTweens(engine);
    GameObject& root = engine.scene().createObject("root");
    for (int i = 0; i < kTransforms; ++i) {
        // Half at the root, half one level down, as decorations under a panel are.
        GameObject& g = engine.scene().createObject("item", i % 2 ? &root : nullptr);
        Vec3 to{static_cast<float>(i), 5, -3};
        Tween t = world ? tweens.moveWorld(g.transform(), to, legOf(i))
                        : tweens.moveLocal(g.transform(), to, legOf(i));
        t.setLoops(-1, LoopKind::Yoyo);
    }
    for (auto _ : state)
        tweens.advance(kFrame, kFrame);
    perTween(state, kTransforms);
}
BENCHMARK_CAPTURE(TransformMoves, local, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TransformMoves, world, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
