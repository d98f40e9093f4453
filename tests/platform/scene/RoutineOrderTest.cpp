// The order in which routines waiting on different kinds of wait resume within one routine phase:
// that of their start, whatever list each waits in, and each sees what those before it did.

#include "helpers/TestScene.h"

#include "platform/scene/Routine.h"
#include "platform/scene/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zq;
using namespace zq::test;

namespace {

using Note = std::function<void(const std::string&)>;

Routine lateStarted(Note note)
{
    note("late start");
    co_await nextFrame();
    note("late resumed");
}

Routine setsTheFlag(HookRecorder& self, Note note, bool* flag)
{
    co_await nextFrame();
    co_await nextFrame();
    note("first");
    *flag = true;
    self.startRoutine(lateStarted(note));
}

Routine waitsForTheFlag(Note note, const bool* flag)
{
    co_await waitUntil([flag] { return *flag; });
    note("condition");
}

Routine everyFrame(Note note, std::string what)
{
    for (;;) {
        co_await nextFrame();
        note(what);
    }
}

Routine timed(Note note)
{
    co_await waitForSeconds(2.0 / 30);
    note("timed");
    co_await nextFrame();
    note("timed then next");
}

Routine stopsAfterOneFrame(HookRecorder& self, RoutineHandle* other)
{
    co_await nextFrame();
    self.stopRoutine(*other); // further on in this same phase
}

TEST(RoutineOrderTest, RoutinesResumeInStartOrderAcrossWaitKinds)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    std::vector<std::string> seen;
    bool flag = false;
    RoutineHandle victim;
    Note note = [&](const std::string& what) {
        seen.push_back(std::to_string(ts.engine().frameCount()) + " " + what);
    };
    r.on("start", [&](HookRecorder& self) {
        self.startRoutine(setsTheFlag(self, note, &flag)); // resumes in frame 3, starts another
        self.startRoutine(waitsForTheFlag(note, &flag));   // tested after it in the same phase
        victim = self.startRoutine(everyFrame(note, "victim"));
        self.startRoutine(timed(note)); // due in frame 3, then waits for the next frame
    });
    r.on("update", [&](HookRecorder& self) {
        if (self.engine().frameCount() == 3)
            self.stopRoutine(victim); // before the routine phase of frame 3
    });
    ts.step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"2 victim"}));
    seen.clear();
    ts.step(2);
    // The routine started in frame 3 began its wait for the next frame before the timed one did,
    // but was started after it: it resumes after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 first", "3 late start", "3 condition", "3 timed",
                                              "4 timed then next", "4 late resumed"}));
    EXPECT_EQ(r.runningRoutines(), 0);
}

TEST(RoutineOrderTest, AStopInsideThePhaseSkipsTheStoppedRoutine)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    std::vector<std::string> seen;
    Note note = [&](const std::string& what) { seen.push_back(what); };
    RoutineHandle later;
    r.on("start", [&](HookRecorder& self) {
        self.startRoutine(stopsAfterOneFrame(self, &later));
        later = self.startRoutine(everyFrame(note, "later"));
        self.startRoutine(everyFrame(note, "after"));
    });
    ts.step(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"after", "after", "after"}));
    EXPECT_TRUE(later.done());
    EXPECT_EQ(ts.engine().routines().running(), 1u);
}

// A routine that has already resumed in this phase, and waits for the next frame again, is
// stopped by one resumed after it: it does not resume again.
TEST(RoutineOrderTest, AStopInsideThePhaseEndsARoutineAlreadyResumedInIt)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    std::vector<std::string> seen;
    Note note = [&](const std::string& what) { seen.push_back(what); };
    RoutineHandle earlier;
    r.on("start", [&](HookRecorder& self) {
        earlier = self.startRoutine(everyFrame(note, "earlier"));
        self.startRoutine(stopsAfterOneFrame(self, &earlier));
        self.startRoutine(everyFrame(note, "after"));
    });
    ts.step(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"earlier", "after", "after", "after"}));
    EXPECT_TRUE(earlier.done());
    EXPECT_EQ(ts.engine().routines().running(), 1u);
}

} // namespace
