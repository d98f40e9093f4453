/*
 * Checks when started callbacks run: once, with the camera already up, either in the first frame
 * or, for a session the host starts, inside start(). A callback registered after the start runs at
 * once, and one whose owner has been destroyed is dropped.
 */
#include "ArFixture.h"

namespace zq::test {
namespace {

class ArSessionTest : public ArFixture
{
};

TEST_F(ArSessionTest, StartedCallbacksRunOnceWhenTheSessionStarts)
{
    int early = 0;
    ar.session.registerOnStarted([&] {
        ++early;
        EXPECT_TRUE(ar.camera.isRunning()) << "the camera is up when the callback runs";
    });
    EXPECT_FALSE(ar.session.started());
    engine.frames(3);
    EXPECT_EQ(early, 1);

    int late = 0;
    ar.session.registerOnStarted([&] { ++late; });
    EXPECT_EQ(late, 1) << "a callback registered after the start runs at once";
    ar.session.start();
    engine.frames(2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

class HostStartedSessionTest : public ArFixture
{
protected:
    // With these options frames alone do not start the session; it waits for start().
    HostStartedSessionTest() : ArFixture(HeadlessArOptions{true, {false, true}}) {}
};

TEST_F(HostStartedSessionTest, WaitsForTheHost)
{
    int calls = 0;
    ar.session.registerOnStarted([&] { ++calls; });
    engine.frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ar.camera.isRunning());
    ar.session.start();
    // No frame is stepped in between: start() itself brings up the camera and calls back.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ar.camera.isRunning());
}

TEST_F(HostStartedSessionTest, AStartedCallbackOfADestroyedOwnerIsDropped)
{
    struct Owner : Component
    {
    };
    auto& owner = engine.scene().createObject("Owner").addComponent<Owner>();
    int calls = 0;
    ar.session.registerOnStarted([&] { ++calls; }, &owner);
    owner.gameObject().destroy();
    // The frame completes the destruction, so the owner is gone before the session starts.
    engine.frame();
    ar.session.start();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace zq::test
