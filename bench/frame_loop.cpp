// The cost of the engine's hot loops per call: the update walk over 10,000 objects and the routine
// phase resuming 10,000 routines that wait for the next frame, each next to its floor (a plain
// loop making the same virtual call over the same objects, and a plain loop resuming bare
// coroutines, once with counters of their own in one array and once counting on components of a
// scene, as the routines do).

#include "platform/core/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

using namespace zq;

namespace {

constexpr int kObjects = 10000;

class Ticker : public Component
{
public:
    long ticks = 0;
    void update() override { ++ticks; }
};

class Spinner : public Component
{
public:
    long resumes = 0;
};

Routine spin(Spinner& s)
{
    for (;;) {
        ++s.resumes;
        co_await nextFrame();
    }
}

// Built by appending: "T" + std::to_string(i) trips a false -Wrestrict in g++ 12 at -O2.
std::string objectName(char prefix, int i)
{
    std::string n(1, prefix);
    n += std::to_string(i);
    return n;
}

void perCall(benchmark::State& state, long callsPerIteration)
{
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * callsPerIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct TickerScene
{
    Engine engine{std::make_unique<FixedStepClock>(30)};
    std::vector<Component*> components;
    TickerScene()
    {
        engine.log().setSink(nullptr);
        for (int i = 0; i < kObjects; ++i)
            components.push_back(&engine.scene().createObject(objectName('T', i)).addComponent<Ticker>());
        engine.frames(2); // started, and the lateUpdate default has dropped out of the walk
    }
};

void BM_UpdateFloor(benchmark::State& state)
{
    TickerScene s;
    for (auto _ : state) {
        for (Component* c : s.components)
            c->update();
        benchmark::ClobberMemory();
    }
    perCall(state, kObjects);
}

void BM_UpdatePhase(benchmark::State& state)
{
    TickerScene s;
    for (auto _ : state) {
        s.engine.scene().runUpdates();
        benchmark::ClobberMemory();
    }
    perCall(state, kObjects);
}

// A whole frame (every phase) of the same scene, per object.
void BM_FrameWithUpdates(benchmark::State& state)
{
    TickerScene s;
    for (auto _ : state)
        s.engine.frame();
    perCall(state, kObjects);
}

// The floor for routines: a bare coroutine that suspends each time it is resumed.
struct Bare
{
    struct promise_type
    {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};

Bare bareSpin(long* n)
{
    for (;;) {
        ++*n;
        co_await std::suspend_always{};
    }
}

// Resumes every coroutine once per iteration, then destroys them.
void resumeEach(benchmark::State& state, std::vector<std::coroutine_handle<>>& hs)
{
    for (auto _ : state) {
        for (auto h : hs)
            h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : hs)
        h.destroy();
    perCall(state, static_cast<long>(hs.size()));
}

void BM_RoutineFloor(benchmark::State& state)
{
    std::vector<long> counts(kObjects);
    std::vector<std::coroutine_handle<>> hs;
    for (int i = 0; i < kObjects; ++i)
        hs.push_back(bareSpin(&counts[i]).h);
    resumeEach(state, hs);
}

struct SpinnerScene
{
    Engine engine{std::make_unique<FixedStepClock>(30)};
    SpinnerScene()
    {
        engine.log().setSink(nullptr);
        for (int i = 0; i < kObjects; ++i) {
            auto& s = engine.scene().createObject(objectName('S', i)).addComponent<Spinner>();
            s.startRoutine(spin(s));
        }
        engine.frames(2);
    }
};

Bare bareSpinOn(Spinner& s)
{
    for (;;) {
        ++s.resumes;
        co_await std::suspend_always{};
    }
}

// The same floor, its coroutines counting on the scene's components as the routines do.
void BM_RoutineFloorOnComponents(benchmark::State& state)
{
    Engine engine{std::make_unique<FixedStepClock>(30)};
    std::vector<std::coroutine_handle<>> hs;
    for (int i = 0; i < kObjects; ++i) {
        auto& s = engine.scene().createObject(objectName('S', i)).addComponent<Spinner>();
        hs.push_back(bareSpinOn(s).h);
    }
    resumeEach(state, hs);
}

// A whole frame whose only work is resuming the routines, per routine.
void BM_RoutinePhase(benchmark::State& state)
{
    SpinnerScene s;
    for (auto _ : state)
        s.engine.frame();
    perCall(state, kObjects);
}

} // namespace

BENCHMARK(BM_UpdateFloor);
BENCHMARK(BM_UpdatePhase);
BENCHMARK(BM_FrameWithUpdates);
BENCHMARK(BM_RoutineFloor);
BENCHMARK(BM_RoutineFloorOnComponents);
BENCHMARK(BM_RoutinePhase);

BENCHMARK_MAIN();
