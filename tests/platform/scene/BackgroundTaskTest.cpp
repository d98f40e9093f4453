// Work awaited in the background: the routine gets the result (or the failure) in the next frame
// on the fixed-step clock, and the engine does not go before the work in flight is done.

#include "helpers/TestScene.h"

#include "platform/scene/BackgroundTask.h"
#include "platform/scene/Routine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

using namespace zq;
using namespace zq::test;

namespace {

Routine awaitsSlowWork(Engine& e, bool fail, std::string* got, long* at)
{
    // (Tasks are made before the co_await: g++ 12 mishandles a lambda made inside one.)
    auto work = inBackground(e, [fail] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (fail)
            throw std::runtime_error("encoder failed");
        return std::string("encoded");
    });
    try {
        *got = co_await work;
    } catch (const std::exception& ex) {
        *got = std::string("threw: ") + ex.what();
    }
    *at = e.frameCount();
}

TEST(BackgroundTaskTest, TheRoutineGetsTheResultOrTheFailureInTheNextFrame)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing work" : "work");
        TestScene ts;
        HookRecorder& r = ts.recorder("A");
        std::string got;
        long at = -1;
        r.on("start", [&](HookRecorder& self) { self.startRoutine(awaitsSlowWork(self.engine(), fail, &got, &at)); });
        ts.step(3);
        EXPECT_EQ(got, fail ? "threw: encoder failed" : "encoded");
        EXPECT_EQ(at, 2);
    }
}

Routine awaitsWorkThatOutlivesTheEngine(Engine& e, std::shared_ptr<std::atomic<int>> written, bool* resumed)
{
    auto work = inBackground(e, [written] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return written->fetch_add(1) + 1; // what the work leaves behind, besides its result
    });
    co_await work;
    *resumed = true;
}

TEST(BackgroundTaskTest, ShuttingDownWaitsForTheWorkInFlight)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "a page without threads does the work at once: nothing is in flight";
#endif
    auto written = std::make_shared<std::atomic<int>>(0);
    bool resumed = false;
    {
        TestScene ts;
        HookRecorder& r = ts.recorder("A");
        r.on("start", [&](HookRecorder& self) {
            for (int i = 0; i < 3; ++i)
                self.startRoutine(awaitsWorkThatOutlivesTheEngine(self.engine(), written, &resumed));
        });
        ts.step(1);
        EXPECT_LT(written->load(), 3); // still working
    }
    EXPECT_EQ(written->load(), 3);
    EXPECT_FALSE(resumed); // stopped with its engine: the result is dropped
    EXPECT_EQ(written.use_count(), 1); // nothing of the work is left running
}

} // namespace
