// The order of hooks within and across frames, when objects made mid-frame start, when destroyed
// objects go, activation, and the failure rule for hooks.

#include "helpers/TestScene.h"

#include "platform/core/List.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineScheduler.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

using Texts = std::vector<std::string>;

Routine tracedRoutine(HookRecorder& r)
{
    r.note("routine:begin");
    co_await nextFrame();
    r.note("routine:nextFrame");
    co_await endOfFrame();
    r.note("routine:endOfFrame");
    co_await nextFrame();
    r.note("routine:again");
    co_await nextFrame();
    r.note("routine:never"); // its object is destroyed first
}

} // namespace

TEST(EngineFrameTest, HooksRunInFrameOrder)
{
    TestScene ts;
    HookRecorder& a = ts.recorder("A");
    HookRecorder& b = ts.recorder("B", &a.gameObject());
    HookRecorder& c = ts.recorder("C");
    a.on("start", [](HookRecorder& r) { r.startRoutine(tracedRoutine(r)); });
    b.on("lateUpdate", [](HookRecorder& r) {
        if (r.engine().frameCount() == 3)
            r.gameObject().parent()->destroy();
    });
    (void)c;
    ts.step(4);

    const std::vector<std::pair<long, Texts>> frames = {
        {0, {"A.awake", "A.onEnable", "B.awake", "B.onEnable", "C.awake", "C.onEnable"}},
        {1,
         {"A.start", "A.routine:begin", "B.start", "C.start", "A.update", "B.update", "C.update", "A.lateUpdate",
          "B.lateUpdate", "C.lateUpdate"}},
        {2,
         {"A.update", "B.update", "C.update", "A.routine:nextFrame", "A.lateUpdate", "B.lateUpdate", "C.lateUpdate",
          "A.routine:endOfFrame"}},
        // B destroys its parent in lateUpdate: the whole tree goes at the end of the frame, children
        // first, each object's onDisable before its onDestroy.
        {3,
         {"A.update", "B.update", "C.update", "A.routine:again", "A.lateUpdate", "B.lateUpdate", "C.lateUpdate",
          "B.onDisable", "B.onDestroy", "A.onDisable", "A.onDestroy"}},
        {4, {"C.update", "C.lateUpdate"}},
    };
    for (auto& [frame, expected] : frames)
        EXPECT_EQ(ts.trace().inFrame(frame), expected) << "frame " << frame;
    EXPECT_EQ(ts.engine().routines().running(), 0u);
    EXPECT_TRUE(ts.errorLines().empty());
}

TEST(EngineFrameTest, ObjectsMadeMidFrameStartAtTheRightPhase)
{
    struct Case
    {
        const char* where; // the hook of the maker that creates the new object in frame 1
        long awakeFrame;
        long startFrame;
        long firstUpdateFrame;
    };
    // Made by a start hook: started in the same start pass, so it updates in the same frame.
    // Made anywhere later in the frame: awake and onEnable at once, start in the next frame.
    const Case cases[] = {
        {"start", 1, 1, 1},
        {"update", 1, 2, 2},
        {"routine", 1, 2, 2},
        {"lateUpdate", 1, 2, 2},
        {"endOfFrame", 1, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        TestScene ts;
        HookRecorder& maker = ts.recorder("Maker");
        std::string where = k.where;
        auto makeNew = [&ts](HookRecorder&) { ts.recorder("New"); };
        if (where == "routine" || where == "endOfFrame") {
            maker.on("start", [&ts, where](HookRecorder& r) {
                r.startRoutine([](TestScene& t, bool eof) -> Routine {
                    if (eof)
                        co_await endOfFrame();
                    else
                        co_await waitUntil([] { return true; }); // any wait due in frame 1's routine phase
                    t.recorder("New");
                }(ts, where == "endOfFrame"));
            });
            // The condition wait is first tested in the frame after it began; start it at frame 0.
        } else {
            maker.on(where, [makeNew, done = false](HookRecorder& r) mutable {
                if (!done) {
                    done = true;
                    makeNew(r);
                }
            });
        }
        ts.step(3);
        auto frameOf = [&](const char* hook) -> long {
            for (auto& e : ts.trace().events())
                if (e.object == "New" && e.hook == hook)
                    return e.frame;
            return -1;
        };
        long routineShift = where == "routine" ? 1 : 0; // its wait is first tested in frame 2
        EXPECT_EQ(frameOf("awake"), k.awakeFrame + routineShift);
        EXPECT_EQ(frameOf("start"), k.startFrame + routineShift);
        EXPECT_EQ(frameOf("update"), k.firstUpdateFrame + routineShift);
        EXPECT_LT(frameOf("awake"), 99);
        EXPECT_EQ(ts.trace().count("New", "start"), 1);
    }
}

TEST(EngineFrameTest, DestroyedObjectsGoAtTheEndOfTheFrame)
{
    TestScene ts;
    HookRecorder& a = ts.recorder("A");
    HookRecorder& child = ts.recorder("Child", &a.gameObject());
    HookRecorder& b = ts.recorder("B");
    Ref<GameObject> refA(a.gameObject()), refChild(child.gameObject());
    Ref<Component> refChildComp(child);
    bool seenAliveInLateUpdate = false;
    // Frame 2: B (later in scene order) destroys A during the update walk, and A's update has run;
    // the walk goes on, and A and its child still get their later hooks of this frame.
    b.on("update", [&](HookRecorder& self) {
        if (self.engine().frameCount() == 2)
            refA->destroy();
    });
    b.on("lateUpdate", [&](HookRecorder& self) {
        if (self.engine().frameCount() == 2)
            seenAliveInLateUpdate = refA && refChild && refA->destroyPending() && !refChild->destroyPending();
    });
    ts.step(2);
    EXPECT_TRUE(seenAliveInLateUpdate);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refChildComp);
    EXPECT_TRUE(refA.destroyed());
    EXPECT_THROW(refA->name(), MissingReference);
    EXPECT_THROW(*refChildComp, MissingReference);
    EXPECT_EQ(ts.trace().inFrame(2),
              (Texts{"A.update", "Child.update", "B.update", "A.lateUpdate", "Child.lateUpdate", "B.lateUpdate",
                     "Child.onDisable", "Child.onDestroy", "A.onDisable", "A.onDestroy"}));
    EXPECT_EQ(ts.scene().objectCount(), 1u);
}

TEST(EngineFrameTest, DestroyCases)
{
    // An object made and destroyed in one frame gets its creation and destroy hooks, never start.
    {
        TestScene ts;
        HookRecorder& maker = ts.recorder("Maker");
        maker.on("update", [&](HookRecorder& self) {
            if (self.engine().frameCount() == 1)
                ts.recorder("Brief").gameObject().destroy();
        });
        ts.step(2);
        EXPECT_EQ(ts.trace().inFrame(1), (Texts{"Maker.start", "Maker.update", "Brief.awake", "Brief.onEnable",
                                                "Maker.lateUpdate", "Brief.onDisable", "Brief.onDestroy"}));
    }
    // A hidden object never woke: it goes without hooks. A destroy hook that destroys another
    // object takes it along in the same frame.
    {
        TestScene ts;
        GameObject& hidden = ts.make("Hidden", nullptr, false);
        hidden.addComponent<HookRecorder>();
        HookRecorder& a = ts.recorder("A");
        HookRecorder& b = ts.recorder("B");
        Ref<GameObject> refB(b.gameObject());
        a.on("onDestroy", [refB](HookRecorder&) { refB->destroy(); });
        ts.step(1);
        ts.trace().clear();
        hidden.destroy();
        a.gameObject().destroy();
        ts.step(1);
        EXPECT_EQ(ts.trace().inFrame(2), (Texts{"A.update", "B.update", "A.lateUpdate", "B.lateUpdate",
                                                "A.onDisable", "A.onDestroy", "B.onDisable", "B.onDestroy"}));
        EXPECT_EQ(ts.scene().objectCount(), 0u);
    }
    // Destroying a component alone leaves its object; destroy twice is harmless.
    {
        TestScene ts;
        HookRecorder& a = ts.recorder("A");
        HookRecorder& extra = a.gameObject().addComponent<HookRecorder>();
        extra.tag = "extra";
        ts.step(1);
        extra.destroy();
        extra.destroy();
        EXPECT_EQ(a.gameObject().getComponent<HookRecorder>(), &a);
        ts.step(1);
        EXPECT_EQ(ts.trace().count("A[extra]", "onDestroy"), 1);
        EXPECT_EQ(a.gameObject().components().size(), 2u);
        EXPECT_THROW(a.transform().destroy(), std::logic_error);
    }
}

TEST(EngineFrameTest, ActivationHooksComeInPairs)
{
    TestScene ts;
    GameObject& parent = ts.make("P", nullptr, false);
    auto& pr = parent.addComponent<HookRecorder>();
    GameObject& child = ts.make("C", &parent);
    auto& cr = child.addComponent<HookRecorder>();
    // Hidden from the start: nothing woke.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(ts.trace().events().empty());

    parent.setActive(true);
    EXPECT_EQ(ts.trace().texts(), (Texts{"P.awake", "P.onEnable", "C.awake", "C.onEnable"}));
    size_t mark = ts.trace().size();

    // A child shown again under a hidden parent stays inactive and gets nothing until the parent shows.
    child.setActive(false);
    parent.setActive(false);
    child.setActive(true);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(ts.trace().textsFrom(mark), (Texts{"C.onDisable", "P.onDisable"}));
    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(ts.trace().count("C", "onEnable"), 2);
    EXPECT_EQ(ts.trace().count("C", "awake"), 1); // awake once only

    // A disabled component: no onEnable while disabled, no frame hooks, start once enabled.
    cr.setEnabled(false);
    ts.step(2);
    EXPECT_EQ(ts.trace().count("C", "start"), 0);
    EXPECT_EQ(ts.trace().count("C", "update"), 0);
    EXPECT_EQ(ts.trace().count("P", "update"), 2);
    cr.setEnabled(true);
    ts.step(1);
    EXPECT_EQ(ts.trace().count("C", "start"), 1);
    EXPECT_EQ(ts.trace().count("C", "update"), 1);
    for (const char* name : {"P", "C"})
        EXPECT_EQ(ts.trace().count(name, "onEnable"), ts.trace().count(name, "onDisable") + 1) << name;
    (void)pr;
}

TEST(EngineFrameTest, AFailingHookKeepsWhatItDidAndTheFrameGoesOn)
{
    TestScene ts;
    GameObject& root = ts.make("Root");
    HookRecorder& a = ts.recorder("A", &root);
    HookRecorder& b = ts.recorder("B", &root);
    std::vector<int> steps;
    Ref<GameObject> missing;
    a.on("update", [&](HookRecorder&) {
        steps.push_back(1);
        missing->setActive(false);
        steps.push_back(2);
    });
    List<int> list{1, 2, 3};
    b.on("lateUpdate", [&](HookRecorder&) {
        steps.push_back(10);
        list[3] = 4;
    });
    ts.step(1);
    EXPECT_EQ(steps, (std::vector<int>{1, 10}));
    EXPECT_EQ(ts.trace().inFrame(1), (Texts{"A.start", "B.start", "A.update", "B.update", "A.lateUpdate",
                                            "B.lateUpdate"}));
    EXPECT_EQ(ts.errorLines(),
              (Texts{"update failed on /Root/A (HookRecorder): MissingReference: reference to GameObject is not set",
                     "lateUpdate failed on /Root/B (HookRecorder): IndexOutOfRange: index 3 is out of range for a "
                     "list of 3"}));
    // The failing component is not dropped: it fails again next frame, once.
    ts.step(1);
    EXPECT_EQ(ts.errorLines().size(), 4u);
    EXPECT_THROW(list[-1], IndexOutOfRange);
    EXPECT_THROW(list.removeAt(3), IndexOutOfRange);
    EXPECT_THROW(list.insert(4, 0), IndexOutOfRange);
    list.insert(3, 9);
    EXPECT_EQ(list[3], 9);
}

TEST(EngineFrameTest, DestroyHooksMayAddToTheDyingTree)
{
    TestScene ts;
    HookRecorder& a = ts.recorder("A");
    HookRecorder& b = ts.recorder("B", &a.gameObject());
    // While the tree goes, its hooks add a component to it and a child to it: both go with it,
    // with their hooks paired.
    a.on("onDisable", [](HookRecorder& self) {
        for (int i = 0; i < 8; ++i)
            self.gameObject().addComponent<HookRecorder>().tag = "late" + std::to_string(i);
    });
    b.on("onDestroy", [&ts](HookRecorder& self) {
        for (int i = 0; i < 8; ++i)
            ts.recorder("Late" + std::to_string(i), self.gameObject().parent());
    });
    Ref<GameObject> ra(a.gameObject());
    ts.step(1);
    ra->destroy();
    ts.step(1);
    EXPECT_FALSE(ra);
    EXPECT_EQ(ts.scene().objectCount(), 0u);
    // A, B, the 8 late components (named after their object when they woke: the tag comes after)
    // and the 8 late children.
    EXPECT_EQ(ts.trace().ofHook("onEnable").size(), 18u) << ::testing::PrintToString(ts.trace().inFrame(2));
    EXPECT_EQ(ts.trace().ofHook("onDisable").size(), 18u);
    EXPECT_EQ(ts.trace().ofHook("onDestroy").size(), 18u);
    EXPECT_EQ(ts.trace().count("A[late7]", "onDestroy"), 1);
    EXPECT_EQ(ts.trace().count("Late7", "onDestroy"), 1);
}

TEST(EngineFrameTest, RunForEndsAtTimeScaleZero)
{
    TestScene ts;
    ts.engine().runFor(1);
    EXPECT_EQ(ts.engine().frameCount(), 31);
    EXPECT_NEAR(ts.engine().time(), 1.0, 1e-9);
    // Game time stands still: real time is counted instead, so the call still ends.
    ts.engine().setTimeScale(0);
    ts.engine().runFor(1);
    EXPECT_EQ(ts.engine().frameCount(), 61);
    EXPECT_NEAR(ts.engine().time(), 1.0, 1e-9);
    ts.engine().setTimeScale(2);
    ts.engine().runFor(1);
    EXPECT_EQ(ts.engine().frameCount(), 76);
}
