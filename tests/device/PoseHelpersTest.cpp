/*
 * Checks small pose components by driving a scene frame by frame and reading back transforms and
 * label text. The fixture tests set up objects, call step() so the components run, then compare; a
 * component's effect is visible only after that step. The snapping test needs no scene and calls
 * the rounding directly, while the spin test builds its own worlds so that it can vary the frame
 * rate. Angles are in degrees throughout.
 */
#include "game/GameTypes.h"
#include "device/CameraPosition.h"
#include "device/RoateAround.h"
#include "device/RotationFixer.h"
#include "device/tweenRotator.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"
#include "tests/helpers/GameWorld.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

class CameraPositionSnapping
{
public:
    // The step count is cuts per unit, so 4 snaps to multiples of 0.25 and 10 to multiples of 0.1.
    static Vec3 position(int steps, Vec3 v)
    {
        CameraPosition c;
        c.pos_cutInt = steps;
        return c.GetFixPosition(v);
    }
    // Here the step count may be a fraction: 0.1 cuts per degree snaps to multiples of 10 degrees.
    static Vec3 rotation(float steps, Vec3 v)
    {
        CameraPosition c;
        c.rcutInt = steps;
        return c.GetFixRotation(v);
    }
};

namespace {

class PoseHelpers : public GameWorld
{
};

void expectVec(Vec3 got, Vec3 want, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

} // namespace

TEST_F(PoseHelpers, ReadoutShowsWorldPositionAndAnglesWithSixDecimals)
{
    GameObject& parent = make("Rig");
    parent.transform().setLocalPosition({1, 0, 0});
    GameObject& cam = make("ARCamera", &parent);
    cam.transform().setLocalPosition({0, 2.5f, -3});
    cam.transform().setEulerAngles({0, 90, 0});
    Text& label = ui("Readout").addComponent<Text>();
    auto& readout = cam.addComponent<CameraPosition>();
    readout.data = Ref<Text>(&label);
    step();
    EXPECT_EQ(label.text(), "(1.000000, 2.500000, -3.000000)\n(0.000000, 90.000000, 0.000000)");

    // The parent's x of 1 is added before formatting, giving 1.1234567, which rounds to 1.123457.
    // Plain fixed formatting of -1e-9 would give "-0.000000".
    cam.transform().setLocalPosition({0.1234567f, -1e6f, -1e-9f});
    step();
    EXPECT_EQ(label.text().substr(0, label.text().find('\n')), "(1.123457, -1000000.000000, 0.000000)")
        << "a value that shows as zero shows without a sign";
}

TEST_F(PoseHelpers, SnappingRoundsHalfStepsToEven)
{
    struct Case
    {
        int steps;
        Vec3 in, out;
    };
    const Case cases[] = {
        {4, {0.125f, 0.375f, -2.0f}, {0.0f, 0.5f, -2.0f}}, // 0.5 steps go to 0, 1.5 steps to 2
        {4, {0.625f, -0.125f, -0.375f}, {0.5f, 0.0f, -0.5f}},
        {1, {2.5f, 3.5f, 2.4f}, {2.0f, 4.0f, 2.0f}},
        {10, {0.26f, 1.04f, -0.36f}, {0.3f, 1.0f, -0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        expectVec(CameraPositionSnapping::position(c.steps, c.in), c.out, 1e-6f);
    }
    // 14.9 degrees is 1.49 steps and goes to 1, 15 is 1.5 and goes to 2, and 25 is 2.5 and also
    // goes to 2, hence 10, 20, 20.
    expectVec(CameraPositionSnapping::rotation(0.1f, {14.9f, 15.0f, 25.0f}), {10.0f, 20.0f, 20.0f});
}

TEST_F(PoseHelpers, RotationFixerPinsItsObjectToTheImageTargetAfterEverythingElse)
{
    GameObject& target = make("Target");
    target.addComponent<ImageTargetBehaviour>();
    target.transform().setPosition({1, 2, 3});
    target.transform().setEulerAngles({0, 0, 45});
    GameObject& content = make("Content", &target);
    GameObject& elsewhere = make("Elsewhere");
    auto& fixer = content.addComponent<RotationFixer>();
    // A wrong target is set first, so that the replacement by the parent holding the
    // ImageTargetBehaviour can be seen.
    fixer.trackable = Ref<Transform>(&elsewhere.transform());
    step();
    EXPECT_EQ(fixer.trackable.get(), &target.transform()) << "the scene's value is replaced";

    // Moves the content off its parent; the next step must overwrite both the offset and the tilt.
    content.transform().setLocalPosition({5, 5, 5});
    content.transform().setLocalEulerAngles({30, 0, 0});
    step();
    expectVec(content.transform().position(), {1, 2, 3});
    expectVec(content.transform().eulerAngles(), {0, 0, 45});

    // Without an image target above it, a trackable set in the scene is kept and followed.
    GameObject& loose = make("Loose");
    auto& kept = loose.addComponent<RotationFixer>();
    kept.trackable = Ref<Transform>(&elsewhere.transform());
    elsewhere.transform().setPosition({-4, 0, 1});
    step();
    EXPECT_EQ(kept.trackable.get(), &elsewhere.transform());
    expectVec(loose.transform().position(), {-4, 0, 1});
}

TEST(PoseSpin, RoateAroundTurnsByItsStepEveryFrameWhateverTheFrameRate)
{
    for (int fps : {60, 30}) {
        SCOPED_TRACE(fps);
        TestScene world(fps);
        registerGameTypes(world.registry());
        GameObject& g = world.make("Spinner");
        g.addComponent<RoateAround>().y = 1;
        // Half a second is 30 frames at 60 fps and 15 at 30 fps, so one degree a frame gives 30
        // and 15 degrees.
        world.step(fps / 2);
        EXPECT_NEAR(g.transform().localEulerAngles().y, fps / 2.0f, 1e-3) << "half a second";
    }
}

TEST_F(PoseHelpers, TweenRotatorWaitsThreeSecondsThenTurnsToAHalfTurnInOne)
{
    GameObject& g = make("Turner", nullptr, false);
    g.transform().setLocalEulerAngles({0, 0, 10});
    g.addComponent<tweenRotator>();
    g.setActive(true); // created in the scene now
    const double created = engine().time();
    // Times count from activation, not from the previous call. The 1e-9 slack keeps rounding in
    // the summed frame times from adding a frame.
    auto runTo = [&](double t) {
        while (engine().time() + 1e-9 < created + t)
            step();
    };
    runTo(2.95);
    expectVec(g.transform().localEulerAngles(), {0, 0, 10});
    runTo(3.5);
    // Halfway through the turn only the bounds are checked, so the test doesn't depend on the
    // easing curve.
    EXPECT_GT(g.transform().localEulerAngles().z, 10);
    EXPECT_LT(g.transform().localEulerAngles().z, 180);
    runTo(4.0);
    expectVec(g.transform().localEulerAngles(), {0, 0, 180});
    step();
    EXPECT_EQ(TweenEngine::of(engine()).activeCount(), 0u) << "it runs once";
}
