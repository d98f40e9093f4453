/*
 * Checks the life of targets in a dataset: removal with or without their objects, replacement, and
 * destruction from outside. A removed target leaves the list at once while its object lives until
 * the end of the frame, so checks often come in pairs around engine.frame(). Replacement is also
 * tried from inside a status report, when the tracker is in the middle of its step.
 */
#include "ArFixture.h"

#include "platform/ar/DataSet.h"
#include "platform/ar/ObjectTracker.h"

namespace zq::test {
namespace {

using S = TrackingStatus;

// Counts destroy calls in an int owned by the test. The pointer must be set before the hook runs,
// as it is not checked, and the int must outlive the object.
struct DestroyProbe : Component
{
    int* destroyed = nullptr;
    void onDestroy() override { ++*destroyed; }
};

class DataSetTest : public ArFixture
{
protected:
    // Starts the session and the camera; without a running camera no sign would be reported.
    void SetUp() override { engine.frame(); }

    int objectsNamed(const std::string& name)
    {
        int n = 0;
        // Searching the roots is enough, because targets are created without a parent.
        for (auto& r : engine.scene().roots())
            n += r->name() == name ? 1 : 0;
        return n;
    }

    // What the game does for every step: empty the dataset, make the one new target, refill.
    ImageTargetBehaviour& replaceTarget(DataSet& ds, const std::string& name)
    {
        tracker().deactivateDataSet(ds);
        ds.destroyAllTrackables(true);
        tracker().runtimeImageSource().setFromTexture(picture(name), 0.15f, name);
        ImageTargetBehaviour& t = ds.createTrackable(tracker().runtimeImageSource(), name);
        tracker().activateDataSet(ds);
        return t;
    }
};

TEST_F(DataSetTest, DestroyAllTrackablesRemovesTargetsNowAndObjectsAtTheEndOfTheFrame)
{
    DataSet& ds = dataSetWith({"Sign"});
    ImageTargetBehaviour* t = ds.trackables().at(0);
    // The Ref turns false once the object is destroyed, so it can be tested after the frame; the
    // raw pointer t may only be used before it.
    Ref<GameObject> obj(t->gameObject());
    int destroyed = 0;
    GameObject& child = engine.scene().createObject("StepInstance", &t->gameObject());
    child.addComponent<DestroyProbe>().destroyed = &destroyed;
    auto& reports = record(*t);
    // With the sign in view, a removed target still known to the tracker would raise a report in
    // the coming frame.
    ar.recogniser.showSign("Sign");

    ds.destroyAllTrackables(true);
    EXPECT_EQ(ds.trackableCount(), 0u);
    EXPECT_TRUE(obj) << "destruction waits for the end of the frame";
    EXPECT_EQ(t->dataSet(), nullptr);

    engine.frame();
    EXPECT_FALSE(obj);
    EXPECT_EQ(destroyed, 1) << "the child's destroy hook ran";
    EXPECT_TRUE(reports.empty()) << "a removed target is not tracked, even while its object lives on";
}

TEST_F(DataSetTest, DestroyAllTrackablesCanKeepTheObjects)
{
    DataSet& ds = dataSetWith({"A", "B"});
    Ref<ImageTargetBehaviour> a(ds.trackables().at(0));
    ds.destroyAllTrackables(false);
    engine.frame();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->dataSet(), nullptr);
    EXPECT_EQ(ds.trackableCount(), 0u);
}

TEST_F(DataSetTest, ReplacingTheTargetLeavesExactlyOne)
{
    DataSet& ds = dataSetWith({"Sign"});
    ar.recogniser.showSign("Sign");
    engine.frame();
    for (int i = 0; i < 3; ++i) {
        // The old object is still waiting for destruction when its successor of the same name is
        // made; the frame below leaves one.
        ImageTargetBehaviour& fresh = replaceTarget(ds, "Sign");
        EXPECT_EQ(fresh.status(), S::NoPose);
        engine.frame();
        EXPECT_EQ(ds.trackableCount(), 1u);
        EXPECT_EQ(objectsNamed("Sign"), 1);
        EXPECT_EQ(fresh.status(), S::Tracked) << "the sign is still in front of the camera";
    }
}

TEST_F(DataSetTest, AReportHandlerMayReplaceItsOwnTarget)
{
    // A found step moves on to the next one from inside the report.
    DataSet& ds = dataSetWith({"First", "Other"});
    ImageTargetBehaviour* first = ds.trackables().at(0);
    Ref<GameObject> firstObj(first->gameObject());
    first->registerOnStatusChanged([&](const StatusChangeResult& r) {
        if (r.current == S::Tracked)
            replaceTarget(ds, "Second");
    });
    // First comes before Other in the dataset, so its handler empties the dataset before Other has
    // had its turn.
    auto& otherReports = record(*ds.trackables().at(1));
    ar.recogniser.showSign("First");
    ar.recogniser.showSign("Other");
    // Already in view in the first frame, so NoPose after it shows that Second waits for the next
    // step and not for its sign.
    ar.recogniser.showSign("Second");

    engine.frame();
    EXPECT_FALSE(firstObj);
    EXPECT_TRUE(otherReports.empty()) << "taken out of the dataset during the step";
    ASSERT_EQ(ds.trackableCount(), 1u);
    EXPECT_EQ(ds.trackables().at(0)->targetName(), "Second");
    EXPECT_EQ(ds.trackables().at(0)->status(), S::NoPose) << "new targets are seen from the next step on";
    engine.frame();
    EXPECT_EQ(ds.trackables().at(0)->status(), S::Tracked);
}

TEST_F(DataSetTest, TargetsDestroyedElsewhereLeaveTheDataSet)
{
    DataSet& ds = dataSetWith({"A", "B"});
    ds.trackables().at(0)->gameObject().destroy();
    engine.frame();
    ASSERT_EQ(ds.trackableCount(), 1u);
    EXPECT_EQ(ds.trackables().at(0)->targetName(), "B");
    // Changing the scene destroys B with its object, while ds itself stays usable.
    engine.newScene("Next");
    EXPECT_EQ(ds.trackableCount(), 0u);
    ar.recogniser.showSign("B");
    engine.frame(); // nothing left to track, nothing to touch
}

} // namespace
} // namespace zq::test
