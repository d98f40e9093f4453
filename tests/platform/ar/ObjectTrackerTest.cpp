/*
 * Checks when a target's status changes and who is told. Most tests take the same path: activate a
 * dataset, tell the recogniser which signs are in view, run frames, then compare the status with
 * the reports collected by record(). A status moves in the tracker phase of a frame, while the
 * camera runs and the dataset is active; otherwise the target keeps what it had. Later tests plug
 * in recognisers of their own, one that breaks its contract and one that delivers poses, and try
 * the image source that targets are made from.
 */
#include "ArFixture.h"

#include "platform/ar/DataSet.h"
#include "platform/ar/ObjectTracker.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace zq::test {
namespace {

using S = TrackingStatus;

class ObjectTrackerTest : public ArFixture
{
};

// Three conditions must hold together for a sign to be tracked. The first case has them all, and
// each of the others switches off a different one.
struct RuleCase
{
    const char* name;
    bool cameraRunning;
    bool dataSetActive;
    bool signInView;
    S expected;
};

class RecogniserRules : public ArFixture, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(RecogniserRules, OneFrameDecidesTheStatus)
{
    const RuleCase& c = GetParam();
    engine.frame(); // the session starts and with it the camera
    DataSet& ds = dataSetWith({"Sign"}, c.dataSetActive);
    ImageTargetBehaviour& t = *ds.trackables().at(0);
    // Recording starts before the sign is shown, so the first change is in the log too.
    auto& reports = record(t);
    if (!c.cameraRunning)
        ar.camera.stop();
    if (c.signInView)
        ar.recogniser.showSign("Sign");

    // One frame is enough to settle the status; the two after it show that an unchanged status is
    // not reported again.
    engine.frames(3);

    EXPECT_EQ(t.status(), c.expected);
    std::vector<StatusChangeResult> want;
    // Targets start at NoPose, so a case that stays there expects an empty log.
    if (c.expected != S::NoPose)
        want.push_back({S::NoPose, c.expected});
    EXPECT_EQ(reports, want);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecogniserRules,
                         ::testing::Values(RuleCase{"InView", true, true, true, S::Tracked},
                                           RuleCase{"OutOfView", true, true, false, S::NoPose},
                                           RuleCase{"CameraStopped", false, true, true, S::NoPose},
                                           RuleCase{"InactiveDataSet", true, false, true, S::NoPose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectTrackerTest, ReportsEachChangeOnceInTheTrackerPhaseOfTheNextFrame)
{
    engine.frame();
    ImageTargetBehaviour& t = *dataSetWith({"Sign"}).trackables().at(0);
    auto& reports = record(t);

    ar.recogniser.showSign("Sign");
    EXPECT_EQ(t.status(), S::NoPose) << "nothing happens before the tracker phase";
    // A component's start hook (phase 3) of that frame already sees the new status.
    S seenAtStart = S::NoPose;
    struct Probe : Component
    {
        ImageTargetBehaviour* t;
        S* seen;
        void start() override { *seen = t->status(); }
    };
    auto& probe = engine.scene().createObject("Probe").addComponent<Probe>();
    probe.t = &t;
    probe.seen = &seenAtStart;
    engine.frame();
    EXPECT_EQ(seenAtStart, S::Tracked);

    // Five frames in view and five out of view still give two reports, one for each change.
    engine.frames(5);
    ar.recogniser.hideSign("Sign");
    engine.frames(5);
    EXPECT_EQ(reports, (std::vector<StatusChangeResult>{{S::NoPose, S::Tracked}, {S::Tracked, S::NoPose}}));
}

TEST_F(ObjectTrackerTest, StoppedCameraKeepsTheStatusUntilItRunsAgain)
{
    engine.frame();
    ImageTargetBehaviour& t = *dataSetWith({"Sign"}).trackables().at(0);
    ar.recogniser.showSign("Sign");
    engine.frame();
    // Registered after the sign was found, so the change from NoPose to Tracked is not in this
    // log.
    auto& reports = record(t);

    ar.camera.stop();
    // The sign goes away while the camera stands still. Four frames pass without a change, and the
    // first frame after the restart reports Tracked to NoPose.
    ar.recogniser.hideSign("Sign");
    engine.frames(4);
    EXPECT_EQ(t.status(), S::Tracked);
    EXPECT_TRUE(reports.empty());

    ar.camera.start();
    engine.frame();
    EXPECT_EQ(reports, (std::vector<StatusChangeResult>{{S::Tracked, S::NoPose}}));
}

TEST_F(ObjectTrackerTest, InjectedStatusHoldsUntilTheSignIsNextShownOrHidden)
{
    engine.frame();
    ImageTargetBehaviour& t = *dataSetWith({"Sign"}).trackables().at(0);
    ar.recogniser.showSign("Sign");
    engine.frame();
    auto& reports = record(t);

    ar.camera.stop();
    // Injected while the camera is stopped, the status waits: it arrives with the first frame
    // after the restart and then holds, so the three frames there add one report.
    ar.recogniser.injectStatus("Sign", S::ExtendedTracked);
    engine.frames(2);
    EXPECT_TRUE(reports.empty()) << "a stopped camera delivers nothing, injected or not";
    ar.camera.start();
    engine.frames(3);
    ar.recogniser.injectStatus("Sign", S::Limited);
    engine.frame();
    // The sign was in view all along, but showing it again ends the injected Limited and brings
    // back Tracked.
    ar.recogniser.showSign("Sign");
    engine.frame();
    EXPECT_EQ(reports, (std::vector<StatusChangeResult>{{S::Tracked, S::ExtendedTracked},
                                                        {S::ExtendedTracked, S::Limited},
                                                        {S::Limited, S::Tracked}}));
}

TEST_F(ObjectTrackerTest, OnlyTheTargetsOfActiveDataSetsAreSeen)
{
    engine.frame();
    DataSet& off = dataSetWith({"A"}, false);
    DataSet& on = dataSetWith({"B"});
    ar.recogniser.showSign("A");
    ar.recogniser.showSign("B");
    engine.frame();
    EXPECT_EQ(off.trackables().at(0)->status(), S::NoPose);
    EXPECT_EQ(on.trackables().at(0)->status(), S::Tracked);
    EXPECT_EQ(tracker().findActiveTarget("A"), nullptr);
    EXPECT_EQ(tracker().findActiveTarget("B"), on.trackables().at(0));

    tracker().activateDataSet(off);
    tracker().deactivateDataSet(on);
    // B is hidden after its dataset was switched off, so nobody looks at it any more and it stays
    // Tracked. A was in view from the start and is found as soon as its dataset is active.
    ar.recogniser.hideSign("B");
    engine.frame();
    EXPECT_EQ(off.trackables().at(0)->status(), S::Tracked);
    EXPECT_EQ(on.trackables().at(0)->status(), S::Tracked)
        << "an inactive dataset's targets keep their status";
}

TEST_F(ObjectTrackerTest, AHandlerThatDeactivatesTheDataSetEndsItsStep)
{
    engine.frame();
    DataSet& ds = dataSetWith({"A", "B"});
    // A comes before B in the dataset, so its report is raised first. The handler switches the
    // dataset off in the middle of that step, and B, though in view, must get neither a report nor
    // a new status.
    ds.trackables().at(0)->registerOnStatusChanged(
        [&](const StatusChangeResult&) { tracker().deactivateDataSet(ds); });
    auto& bReports = record(*ds.trackables().at(1));
    ar.recogniser.showSign("A");
    ar.recogniser.showSign("B");
    engine.frame();
    EXPECT_TRUE(bReports.empty());
    EXPECT_EQ(ds.trackables().at(1)->status(), S::NoPose);
}

// A recogniser that breaks its contract must not take the frame down with it.
TEST_F(ObjectTrackerTest, AFailingRecogniserIsLoggedAndTheFrameGoesOn)
{
    // Returns no status at all, although the contract asks for one per target and the dataset
    // holds one.
    struct Short : Recogniser
    {
        std::vector<S> recognise(const CameraFrame&, std::span<const ImageTargetDescription* const>) override
        {
            return {};
        }
    };
    ar.session.setRecogniser(std::make_shared<Short>());
    dataSetWith({"Sign"});
    int updates = 0;
    struct Counter : Component
    {
        int* n;
        void update() override { ++*n; }
    };
    engine.scene().createObject("C").addComponent<Counter>().n = &updates;
    engine.frames(2);
    // Component updates come in the same frame as the failed tracker step, so a count of 2 shows
    // that both frames ran to the end.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(logContains("returned 0 statuses for 1 targets"));
}

// A recogniser's pose is placed relative to the AR camera before the report, which sees it; the
// scripted recogniser has none and leaves the target where it is.
TEST_F(ObjectTrackerTest, ThePoseGoesIntoTheTargetsTransformRelativeToTheArCamera)
{
    // The observations come from observe(), which can carry a pose and an inlier count besides the
    // status. The one field decides them all: a pose gives Tracked with 42 inliers, no pose gives
    // NoPose with 0.
    struct Posed : Recogniser
    {
        std::optional<TargetPose> pose;
        std::vector<S> recognise(const CameraFrame&, std::span<const ImageTargetDescription* const>) override
        {
            return {};
        }
        std::vector<TargetObservation> observe(const CameraFrame&,
                                               std::span<const ImageTargetDescription* const>) override
        {
            return {{pose ? S::Tracked : S::NoPose, pose, pose ? 42 : 0}};
        }
    };
    // The test keeps its own pointer, so it can change the pose after the session has taken the
    // recogniser.
    auto posed = std::make_shared<Posed>();
    ar.session.setRecogniser(posed);
    ImageTargetBehaviour& t = *dataSetWith({"Sign"}).trackables().at(0);
    GameObject& camera = engine.scene().createObject("ARCamera");
    camera.transform().setPosition({0, 1, 0});
    // A quarter turn about y carries the camera's forward axis from +z to +x. The pose offset (0,
    // 0, 2) becomes (2, 0, 0), and the camera's position (0, 1, 0) added to it gives (2, 1, 0).
    camera.transform().setRotation(Quat::euler(0, 90, 0));
    tracker().setArCamera(&camera.transform());
    Vec3 seenAt;
    t.registerOnStatusChanged([&](const StatusChangeResult&) { seenAt = t.transform().position(); });

    posed->pose = TargetPose{{0, 0, 2}, Quat::euler(0, 0, 30)};
    engine.frame();
    auto near = [](Vec3 a, Vec3 b) { return (a - b).length() < 1e-4f; };
    // Two metres ahead of a camera turned to +x, one metre up.
    EXPECT_TRUE(near(t.transform().position(), {2, 1, 0}));
    EXPECT_TRUE(near(seenAt, {2, 1, 0}));
    // The camera's rotation stands on the left, the target's own on the right; swapped, they would
    // give another orientation.
    EXPECT_LT(Quat::angle(t.transform().rotation(), Quat::euler(0, 90, 0) * Quat::euler(0, 0, 30)), 0.01f);
    EXPECT_EQ(t.inliers(), 42);
    ASSERT_TRUE(t.pose().has_value());

    // Losing the pose clears pose() but does not move the object, which stays at the last place it
    // was seen.
    posed->pose.reset();
    engine.frame();
    EXPECT_EQ(t.status(), S::NoPose);
    EXPECT_FALSE(t.pose().has_value());
    EXPECT_TRUE(near(t.transform().position(), {2, 1, 0}));
}

TEST_F(ObjectTrackerTest, RuntimeImageSourceRefusesWhatCannotBeATarget)
{
    auto& src = tracker().runtimeImageSource();
    EXPECT_THROW(src.setFromTexture(nullptr, 0.15f, "X"), std::invalid_argument);
    EXPECT_THROW(src.setFromTexture(std::make_shared<const Texture>(), 0.15f, "X"), std::invalid_argument);
    EXPECT_THROW(src.setFromTexture(picture("X"), 0.0f, "X"), std::invalid_argument);
    // A width of NaN is neither above nor below zero, so a plain "width <= 0" test would let it
    // through.
    EXPECT_THROW(src.setFromTexture(picture("X"), std::nanf(""), "X"), std::invalid_argument);
    DataSet& ds = tracker().createDataSet();
    // The four refused calls must have left the source empty, so there is still nothing to make a
    // target from.
    EXPECT_THROW(ds.createTrackable(src, "X"), std::logic_error) << "never set";

    src.setFromTexture(picture("Sign"), 0.15f, "Sign");
    ImageTargetBehaviour& t = ds.createTrackable(src, "SignObject");
    // The target takes its name from the image source, while the name given to createTrackable
    // goes to the scene object. The two differ here so that a mix-up would show.
    EXPECT_EQ(t.targetName(), "Sign");
    EXPECT_FLOAT_EQ(t.width(), 0.15f);
    EXPECT_EQ(t.gameObject().parent(), nullptr);
    EXPECT_EQ(engine.scene().find("SignObject"), &t.gameObject());
}

} // namespace
} // namespace zq::test
