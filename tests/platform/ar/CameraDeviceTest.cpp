/*
 * Checks the camera device against the headless backend: its return values, the state it keeps,
 * the calls its listeners get and what it logs. The device answers at once, so hardly any frames
 * are stepped. A refused request returns false and leaves the previous state in place.
 */
#include "ArFixture.h"

namespace zq::test {
namespace {

struct TorchCase
{
    const char* name;
    bool hasTorch;
    bool onSucceeds;
};

class TorchTest : public ArFixture, public ::testing::WithParamInterface<TorchCase>
{
protected:
    // gtest sets the parameter before it creates the test object, so GetParam() can already be
    // used here.
    TorchTest() : ArFixture(HeadlessArOptions{GetParam().hasTorch, {}}) {}
};

TEST_P(TorchTest, ReportsWhetherTheTorchCouldBeSwitched)
{
    const TorchCase& c = GetParam();
    // No frame has run, so the camera is still stopped; switching the torch does not depend on it.
    EXPECT_EQ(ar.camera.setFlashTorchMode(true), c.onSucceeds);
    EXPECT_EQ(ar.camera.torchOn(), c.onSucceeds);
    EXPECT_TRUE(ar.camera.setFlashTorchMode(false)) << "switching off always works";
    EXPECT_FALSE(ar.camera.torchOn());
    EXPECT_TRUE(logContains(c.onSucceeds ? "camera torch on" : "camera torch could not be switched on"));
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, TorchTest,
                         ::testing::Values(TorchCase{"WithTorch", true, true},
                                           TorchCase{"WithoutTorch", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraDeviceTest : public ArFixture
{
};

TEST_F(CameraDeviceTest, ListenersSeeEveryChangeAndOnlyChanges)
{
    std::vector<CameraState> seen;
    ar.camera.addStateListener([&](const CameraState& s) { seen.push_back(s); });
    EXPECT_TRUE(ar.camera.start());
    EXPECT_TRUE(ar.camera.start());
    EXPECT_TRUE(ar.camera.setFocusMode(FocusMode::ContinuousAuto));
    EXPECT_TRUE(ar.camera.setFocusMode(FocusMode::ContinuousAuto));
    ar.cameraBackend.setFocusModeSupported(FocusMode::Macro, false);
    EXPECT_FALSE(ar.camera.setFocusMode(FocusMode::Macro));
    EXPECT_EQ(ar.camera.focusMode(), FocusMode::ContinuousAuto);
    EXPECT_TRUE(ar.camera.stop());
    EXPECT_TRUE(ar.camera.stop());

    // Seven requests leave three entries: the repeated start, focus and stop change nothing, and
    // the refused macro mode keeps continuous auto.
    EXPECT_EQ(seen, (std::vector<CameraState>{{true, FocusMode::Normal, false},
                                              {true, FocusMode::ContinuousAuto, false},
                                              {false, FocusMode::ContinuousAuto, false}}));
    EXPECT_TRUE(logContains("camera started"));
    EXPECT_TRUE(logContains("camera focus mode continuous auto"));
    EXPECT_TRUE(logContains("camera refused focus mode macro"));
    EXPECT_TRUE(logContains("camera stopped"));
}

TEST_F(CameraDeviceTest, ACameraThatCannotOpenStaysStopped)
{
    // The refusal is met twice, by the direct start() and by the session's own attempt in the
    // first frame, which must not keep the session from starting.
    ar.cameraBackend.setCanOpen(false);
    EXPECT_FALSE(ar.camera.start());
    EXPECT_FALSE(ar.camera.isRunning());
    engine.frame(); // the session starts, the camera does not
    EXPECT_TRUE(ar.session.started());
    EXPECT_FALSE(ar.camera.isRunning());
}

} // namespace
} // namespace zq::test
