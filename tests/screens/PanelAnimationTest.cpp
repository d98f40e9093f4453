/*
 * Plays a panel's arrivals and departures on a simulated clock and compares its position, rotation
 * and visibility with values worked out by hand. Activating startPanel sets off the arrival chosen
 * in selectAnimAwake, which also overwrites selectAnimDisable; Hide() then plays that departure,
 * while Fade() is called directly. The tests note engine().time() at the call and step frames to
 * chosen offsets from it, so each reading depends on taking that time before any step.
 */
#include "screens/PanelAnimation.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"
#include "screens/doTween.h"
#include "tests/helpers/QuestFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

// The flow controller's start panel on a 1080 by 1920 screen, flying in and out over 2 seconds.
class PanelMoves : public QuestFixture
{
protected:
    PanelMoves() { begin(); }

    // The cast is unchecked, so startPanel has to carry a RectTransform.
    RectTransform& rect() { return static_cast<RectTransform&>(startPanel->transform()); }
    Vec2 at() { return rect().anchoredPosition(); }
    // Where a move from `from` to `to` over 2 seconds is after `seconds`, on the default ease.
    static float along(float from, float to, double seconds)
    {
        // The ease gets the elapsed share of the 2 seconds: along(3840, 0, 0.5) evaluates it at
        // 0.25. The share isn't clamped here, so callers pass times within the move.
        return from + (to - from) * ease(kDefaultEase, float(seconds / 2.0));
    }
    // Steps until that much game time has passed since `since`.
    void runUntil(double since, double seconds)
    {
        // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one
        // extra frame. Time moves in whole frames and may end slightly past the target, so
        // mid-move checks use the real elapsed time.
        while (engine().time() + 1e-9 < since + seconds)
            step();
    }
};

struct Arrival
{
    AnimatIn in;
    bool horizontal;
    // Offset on the moving axis right after activation: twice the screen height, 2 × 1920 = 3840,
    // or twice the width, 2 × 1080 = 2160, with the sign giving the side.
    float start;
    // The departure that the arrival is expected to select.
    AnimatOut out;
};

const Arrival kArrivals[] = {
    {AnimatIn::FromTop, false, 3840, AnimatOut::toBottom},
    {AnimatIn::FromBottom, false, -3840, AnimatOut::toTop},
    {AnimatIn::FromLeft, true, -2160, AnimatOut::Fade},
    {AnimatIn::FromRight, true, 2160, AnimatOut::Fade},
};

} // namespace

TEST_F(PanelMoves, EachArrivalStartsTwoScreensAwayAndPicksItsDeparture)
{
    for (const Arrival& a : kArrivals) {
        SCOPED_TRACE(int(a.in));
        startPanelAnimation->selectAnimAwake = a.in;
        // Seeded with a value that differs from the expected one in every row, so the check after
        // activation can pass only if the arrival wrote the field.
        startPanelAnimation->selectAnimDisable =
            a.out == AnimatOut::Fade ? AnimatOut::toTop : AnimatOut::Fade;
        // Two different nonzero coordinates show which axis was overwritten and which was left
        // alone.
        rect().setAnchoredPosition({25, 35});
        startPanel->setActive(true);
        const double shown = engine().time();

        // No frame has run yet, so activation itself must both choose the departure and put the
        // panel at its start.
        EXPECT_EQ(startPanelAnimation->selectAnimDisable, a.out);
        Vec2 p = at();
        EXPECT_FLOAT_EQ(a.horizontal ? p.x : p.y, a.start);
        EXPECT_FLOAT_EQ(a.horizontal ? p.y : p.x, a.horizontal ? 35 : 25)
            << "the other coordinate keeps its value";

        runUntil(shown, 0.5);
        p = at();
        EXPECT_NEAR(a.horizontal ? p.x : p.y, along(a.start, 0, engine().time() - shown), 0.01);
        runUntil(shown, 2.0);
        p = at();
        EXPECT_FLOAT_EQ(a.horizontal ? p.x : p.y, 0);
        EXPECT_FLOAT_EQ(a.horizontal ? p.y : p.x, a.horizontal ? 35 : 25);

        // Deactivating directly skips the departure, leaving the panel hidden so the next row's
        // activation is a real change.
        startPanel->setActive(false);
        step();
    }
}

TEST_F(PanelMoves, HideStartsTheCameraEveryTimeAndSendsThePanelOffBeforeHidingIt)
{
    // FromTop leaves downwards: from 0 to -2 × H, then the panel is hidden.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // In the second round the panel comes back from -3840, where the first departure left it,
        // so the arrival has to place it afresh.
        startPanel->setActive(true);
        runFor(2.0);
        // With the camera stopped first, a running camera afterwards can only be the work of
        // Hide().
        ar.camera.stop();
        startPanelAnimation->Hide();
        EXPECT_TRUE(cameraRunning());

        const double hidden = engine().time();
        runUntil(hidden, 0.05);
        EXPECT_FLOAT_EQ(at().y, 0) << "the departure waits a tenth of a second";
        // After the 0.1 second wait the move is 1.1 seconds into its 2, so the panel is strictly
        // between its ends and still shown.
        runUntil(hidden, 1.2);
        EXPECT_TRUE(startPanel->activeSelf());
        EXPECT_LT(at().y, 0);
        EXPECT_GT(at().y, -3840);
        // Wait and move end at 0.1 + 2.0 = 2.1 seconds; 2.2 leaves a few frames for the hiding.
        runUntil(hidden, 2.2);
        EXPECT_FALSE(startPanel->activeSelf());
        EXPECT_FLOAT_EQ(at().y, -3840);
    }
}

TEST_F(PanelMoves, UpwardDepartureAndTurningEdgeOn)
{
    startPanelAnimation->selectAnimAwake = AnimatIn::FromBottom;
    startPanel->setActive(true);
    runFor(2.0);
    startPanelAnimation->Hide();
    runFor(2.3);
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_FLOAT_EQ(at().y, 3840);

    startPanelAnimation->selectAnimAwake = AnimatIn::FromRight;
    startPanel->setActive(true);
    runFor(2.0);
    EXPECT_FLOAT_EQ(at().x, 0);
    EXPECT_FLOAT_EQ(at().y, 3840) << "a horizontal arrival keeps the vertical position";
    startPanelAnimation->Fade();
    const double turning = engine().time();
    runUntil(turning, 1.0);
    // The turn is measured from the call itself: unlike the departure through Hide(), no tenth of
    // a second is subtracted.
    EXPECT_NEAR(rect().localEulerAngles().y, along(0, 90, engine().time() - turning), 0.05);
    EXPECT_TRUE(startPanel->activeSelf());
    runUntil(turning, 2.1);
    EXPECT_FALSE(startPanel->activeSelf());
    // For a unit quaternion w = 1 means no rotation, so this one component is enough.
    Quat r = rect().localRotation();
    EXPECT_FLOAT_EQ(r.w, 1) << "the rotation is reset once the panel is hidden";
}

TEST_F(PanelMoves, MarkersShowOnArrivalAndHideBeforeTheDeparture)
{
    GameObject& sparkle = scene().createObject("Sparkle", startPanel);
    sparkle.addComponent<doTween>();
    // One marked object starts hidden and the other shown, so arrival is checked from both states.
    sparkle.setActive(false);
    GameObject& glow = scene().createObject("Glow", startPanel);
    glow.addComponent<doTween>();
    GameObject& plain = scene().createObject("Plain", startPanel);
    plain.setActive(false);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        startPanel->setActive(true);
        EXPECT_TRUE(sparkle.activeSelf());
        EXPECT_TRUE(glow.activeSelf());
        EXPECT_FALSE(plain.activeSelf()) << "only marked objects are shown";
        runFor(2.0);

        startPanelAnimation->Hide();
        // 0.2 seconds is past the 0.1 second wait but far from the end at 2.1, so the markers are
        // already gone while the panel still moves.
        runFor(0.2);
        EXPECT_FALSE(sparkle.activeSelf());
        EXPECT_FALSE(glow.activeSelf());
        EXPECT_TRUE(startPanel->activeSelf()) << "the panel itself is still leaving";
        runFor(2.0);
        EXPECT_FALSE(startPanel->activeSelf());
    }
}
