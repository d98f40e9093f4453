// Routines: when each wait resumes, what ends a routine, and how failures inside one are reported.

#include "helpers/TestScene.h"

#include "platform/scene/Event.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zq;
using namespace zq::test;

namespace {

Routine resumeAfter(Engine& e, std::function<WaitAwaiter()> wait, long* resumedAt)
{
    co_await wait();
    *resumedAt = e.frameCount();
}

Routine framesThenEnd(Engine& e, int frames, long* endedAt)
{
    for (int i = 0; i < frames; ++i)
        co_await nextFrame();
    *endedAt = e.frameCount();
}

Routine spin(int* count)
{
    for (;;) {
        ++*count;
        co_await nextFrame();
    }
}

Routine inner(HookTrace& t, int frames)
{
    t.note("inner", "begin");
    for (int i = 0; i < frames; ++i)
        co_await nextFrame();
    t.note("inner", "end");
}

Routine outer(HookTrace& t, int innerFrames)
{
    t.note("outer", "begin");
    co_await inner(t, innerFrames);
    t.note("outer", "after inner");
    co_await nextFrame();
    t.note("outer", "end");
}

// A registered class, so that routines can be started by name.
class Spinner : public Component
{
public:
    int count = 0;
    int* counter = &count; // somewhere that outlives the component, for tests that destroy it
    Routine spinning() { return spin(counter); }
    static void describe(TypeInfo<Spinner>& t) { t.routine("spinning", &Spinner::spinning); }
};

} // namespace

TEST(RoutineTest, EachWaitResumesInTheExpectedFrame)
{
    struct Case
    {
        const char* name;
        std::function<WaitAwaiter()> wait;
        long expectedFrame; // started in frame 1, at game and real time 0
        float timeScale = 1;
        std::function<void(Engine&)> atFrame2 = nullptr; // host events queued after frame 2
    };
    // At 30 fps, frame f starts at time (f - 1) / 30 (scaled for game time).
    const Case cases[] = {
        {"next frame", [] { return nextFrame(); }, 2},
        {"end of frame", [] { return endOfFrame(); }, 1},
        {"zero seconds", [] { return waitForSeconds(0); }, 2},
        {"1 game second", [] { return waitForSeconds(1); }, 31},
        {"0.5 game seconds", [] { return waitForSeconds(0.5); }, 16},
        {"1 game second at half speed", [] { return waitForSeconds(1); }, 61, 0.5f},
        {"1 game second at time scale 0", [] { return waitForSeconds(1); }, -1, 0.0f},
        {"1 real second at half speed", [] { return waitForSecondsRealtime(1); }, 31, 0.5f},
        {"1 real second at time scale 0", [] { return waitForSecondsRealtime(1); }, 31, 0.0f},
        // Time away from the app is real time only.
        {"3 real seconds with 5 s away", [] { return waitForSecondsRealtime(3); }, 3, 1,
         [](Engine& e) { e.leaveApp(5); }},
        {"3 game seconds with 5 s away", [] { return waitForSeconds(3); }, 91, 1, [](Engine& e) { e.leaveApp(5); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestScene ts;
        ts.engine().setTimeScale(k.timeScale);
        HookRecorder& r = ts.recorder("A");
        long resumed = -1;
        r.on("start", [&](HookRecorder& self) { self.startRoutine(resumeAfter(self.engine(), k.wait, &resumed)); });
        ts.step(2);
        if (k.atFrame2)
            k.atFrame2(ts.engine());
        ts.step(120);
        EXPECT_EQ(resumed, k.expectedFrame);
    }
}

TEST(RoutineTest, ConditionIsTestedOncePerFrameFromTheNextFrame)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    int tests = 0;
    long resumed = -1;
    r.on("start", [&](HookRecorder& self) {
        self.startRoutine(resumeAfter(
            self.engine(), [&] { return waitUntil([&] { return ++tests == 3; }); }, &resumed));
    });
    ts.step(1);
    EXPECT_EQ(tests, 0); // not in the frame in which the wait began
    ts.step(10);
    EXPECT_EQ(resumed, 4);
    EXPECT_EQ(tests, 3); // and never again once it held
}

TEST(RoutineTest, WaitingForAnotherRoutineAndNestedRoutines)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    long otherEnded = -1, waiterResumed = -1;
    r.on("start", [&](HookRecorder& self) {
        RoutineHandle other = self.startRoutine(framesThenEnd(self.engine(), 5, &otherEnded));
        self.startRoutine(resumeAfter(self.engine(), [other] { return waitFor(other); }, &waiterResumed));
        self.startRoutine(outer(ts.trace(), 2));
    });
    ts.step(8);
    EXPECT_EQ(otherEnded, 6);
    EXPECT_EQ(waiterResumed, 6);
    // The inner routine runs at once inside the outer one; the outer goes on in the same phase in
    // which the inner ends.
    const std::vector<std::pair<long, std::vector<std::string>>> frames = {
        {1, {"A.start", "outer.begin", "inner.begin", "A.update", "A.lateUpdate"}},
        {3, {"A.update", "inner.end", "outer.after inner", "A.lateUpdate"}},
        {4, {"A.update", "outer.end", "A.lateUpdate"}},
    };
    for (auto& [f, expected] : frames)
        EXPECT_EQ(ts.trace().inFrame(f), expected) << "frame " << f;
    EXPECT_EQ(ts.engine().routines().running(), 0u);
}

TEST(RoutineTest, WhatEndsARoutine)
{
    struct Case
    {
        const char* name;
        std::function<void(Spinner&)> act; // done in frame 3's update hook of another object
        bool keepsRunning;
        int resumesAfterAct = 0; // frames in which it still resumed once the act was done
    };
    const Case cases[] = {
        {"stopAllRoutines", [](Spinner& s) { s.stopAllRoutines(); }, false},
        {"stopRoutine by name", [](Spinner& s) { s.stopRoutine("spinning"); }, false},
        {"stopRoutine by another name", [](Spinner& s) { s.stopRoutine("other"); }, true},
        {"hiding the object", [](Spinner& s) { s.gameObject().setActive(false); }, false},
        {"hiding its parent", [](Spinner& s) { s.gameObject().parent()->setActive(false); }, false},
        // Destroying waits for the end of the frame; the routine phase of that frame comes before.
        {"destroying the object", [](Spinner& s) { s.gameObject().destroy(); }, false, 1},
        {"destroying the component", [](Spinner& s) { s.destroy(); }, false, 1},
        {"disabling the component", [](Spinner& s) { s.setEnabled(false); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestScene ts;
        ts.use<Spinner>("Spinner");
        GameObject& parent = ts.make("P");
        GameObject& g = ts.make("S", &parent);
        Spinner& s = g.addComponent<Spinner>();
        int count = 0;
        s.counter = &count;
        s.startRoutine("spinning"); // runs at once: count 1 in frame 0
        HookRecorder& driver = ts.recorder("Driver");
        driver.on("update", [&, act = k.act](HookRecorder& self) {
            if (self.engine().frameCount() == 3)
                act(s);
        });
        ts.step(2);
        EXPECT_EQ(count, 3);
        ts.step(3);
        EXPECT_EQ(count, k.keepsRunning ? 6 : 3 + k.resumesAfterAct);
        EXPECT_EQ(ts.engine().routines().running(), k.keepsRunning ? 1u : 0u);
        if (!k.keepsRunning && k.resumesAfterAct == 0) {
            // Showing the object again does not bring its routines back.
            g.setActive(true);
            parent.setActive(true);
            ts.step(2);
            EXPECT_EQ(count, 3);
        }
    }
}

TEST(RoutineTest, StoppingAnOuterRoutineEndsTheInnerOne)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    RoutineHandle h;
    r.on("start", [&](HookRecorder& self) { h = self.startRoutine(outer(ts.trace(), 3)); });
    ts.step(2);
    r.stopRoutine(h);
    EXPECT_TRUE(h.done());
    ts.step(5);
    EXPECT_EQ(ts.trace().count("inner", "end"), 0);
    EXPECT_EQ(ts.trace().count("outer", "after inner"), 0);
    EXPECT_EQ(r.runningRoutines(), 0);
}

TEST(RoutineTest, ARoutineThatHidesItsOwnObjectRunsToItsNextWaitAndEnds)
{
    TestScene ts;
    HookRecorder& r = ts.recorder("A");
    r.on("start", [](HookRecorder& self) {
        self.startRoutine([](HookRecorder& h) -> Routine {
            co_await nextFrame();
            h.gameObject().setActive(false);
            h.note("after hide");
            co_await nextFrame();
            h.note("never");
        }(self));
    });
    ts.step(2);
    EXPECT_EQ(ts.trace().count("A", "after hide"), 1);
    EXPECT_EQ(r.runningRoutines(), 0);
    r.gameObject().setActive(true);
    ts.step(3);
    EXPECT_EQ(ts.trace().count("A", "never"), 0);
    EXPECT_TRUE(ts.errorLines().empty());
}

TEST(RoutineTest, FailuresEndTheRoutineAndAreLoggedOnce)
{
    struct Case
    {
        const char* name;
        std::function<Routine(HookRecorder&, int*)> make;
        const char* logged; // the start of the one error line
    };
    const Case cases[] = {
        {"throws in its body",
         [](HookRecorder&, int* n) -> Routine {
             ++*n;
             co_await nextFrame();
             ++*n;
             throw std::runtime_error("boom");
         },
         "routine 'job' failed on /Root/A (HookRecorder): std::runtime_error: boom"},
        {"throws in a nested routine",
         [](HookRecorder&, int* n) -> Routine {
             ++*n;
             co_await [](int* m) -> Routine {
                 co_await nextFrame();
                 ++*m;
                 throw std::runtime_error("deep");
             }(n);
             ++*n; // not reached
         },
         "routine 'job' failed on /Root/A (HookRecorder): std::runtime_error: deep"},
        {"dereferences a missing reference",
         [](HookRecorder&, int* n) -> Routine {
             ++*n;
             co_await nextFrame();
             ++*n;
             Ref<GameObject> missing;
             missing->setActive(true);
         },
         "routine 'job' failed on /Root/A (HookRecorder): MissingReference: reference to GameObject is not set"},
        {"its condition throws",
         [](HookRecorder&, int* n) -> Routine {
             ++*n;
             co_await waitUntil([n]() -> bool {
                 ++*n;
                 throw std::logic_error("bad condition");
             });
             ++*n; // not reached
         },
         "condition of routine 'job' failed on /Root/A (HookRecorder): std::logic_error: bad condition"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestScene ts;
        GameObject& root = ts.make("Root");
        HookRecorder& r = ts.recorder("A", &root);
        int steps = 0;
        r.on("start", [&](HookRecorder& self) { self.startRoutine(k.make(self, &steps), "job"); });
        ts.step(5);
        EXPECT_EQ(steps, 2); // what ran before the failure stays done
        ASSERT_EQ(ts.errorLines().size(), 1u);
        EXPECT_EQ(ts.errorLines()[0], k.logged);
        EXPECT_EQ(r.runningRoutines(), 0);
        EXPECT_EQ(ts.trace().count("A", "update"), 5); // the component goes on
    }
}

TEST(RoutineTest, StartRules)
{
    TestScene ts;
    ts.use<Spinner>("Spinner");
    GameObject& hidden = ts.make("Hidden", nullptr, false);
    Spinner& s = hidden.addComponent<Spinner>();
    EXPECT_THROW(s.startRoutine("spinning"), std::logic_error);
    hidden.setActive(true);
    EXPECT_THROW(s.startRoutine("no such routine"), std::invalid_argument);
    // A routine started by name runs at once up to its first wait.
    RoutineHandle h = s.startRoutine("spinning");
    EXPECT_EQ(h.name(), "spinning");
    EXPECT_EQ(s.count, 1);
    // Starting on a disabled component is allowed: routines belong to the object's activity.
    s.setEnabled(false);
    s.startRoutine("spinning");
    EXPECT_EQ(s.runningRoutines(), 2);
    s.stopRoutine("spinning");
    EXPECT_EQ(s.runningRoutines(), 0);
    EXPECT_TRUE(h.done());
}

TEST(RoutineTest, StoppingOneComponentsRoutinesLeavesTheOthers)
{
    TestScene ts;
    ts.use<Spinner>("Spinner");
    GameObject& g = ts.make("G");
    Spinner& a = g.addComponent<Spinner>();
    Spinner& b = g.addComponent<Spinner>();
    Spinner& c = ts.make("H").addComponent<Spinner>();
    for (Spinner* s : {&a, &b, &c}) {
        s->startRoutine("spinning");
        s->startRoutine(spin(&s->count), "unnamed twin");
    }
    a.stopAllRoutines();
    b.stopRoutine("spinning");
    EXPECT_EQ(a.runningRoutines(), 0);
    EXPECT_EQ(b.runningRoutines(), 1);
    EXPECT_EQ(c.runningRoutines(), 2);
    ts.step(2);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(b.count, 4);
    EXPECT_EQ(c.count, 6);
    // Destroying a component ends its routines only.
    b.destroy();
    ts.step(1);
    EXPECT_EQ(ts.engine().routines().running(), 2u);
    EXPECT_EQ(c.count, 8);
}

namespace {

// A component with a routine registered by name and no method of its own to start it.
class Blinker : public zq::Component
{
public:
    int blinks = 0;
    zq::Routine Blink()
    {
        ++blinks;
        co_await zq::nextFrame();
        ++blinks;
    }
    static void describe(zq::TypeInfo<Blinker>& t) { t.routine("Blink", &Blinker::Blink); }
};

} // namespace

TEST(RoutineByName, ASceneEventStartsAnyComponentsRoutineThroughStartCoroutine)
{
    zq::test::TestScene ts;
    ts.use<Blinker>("Blinker");
    auto& blinker = ts.make("Lamp").addComponent<Blinker>();
    ts.step();
    zq::Event e;
    zq::EventArg name;
    name.kind = zq::ArgKind::Text;
    name.text = "Blink";
    e.addPersistentListener({zq::Ref<zq::Object>(&blinker), "StartCoroutine", name});
    zq::EventArg wrong = name;
    wrong.text = "Blonk";
    e.addPersistentListener({zq::Ref<zq::Object>(&blinker), "StartCoroutine", wrong});
    e.invoke();
    EXPECT_EQ(blinker.blinks, 1);
    ts.step(2);
    EXPECT_EQ(blinker.blinks, 2);
    // A name the type does not register is a failure of that listener, logged.
    ASSERT_FALSE(ts.errorLines().empty());
    EXPECT_NE(ts.errorLines().back().find("Blonk"), std::string::npos) << ts.errorLines().back();
}
