/*
 * Checks a countdown that takes its length in minutes from the flow controller, adds to a count of
 * seconds and ends the game when none are left. The fixture builds the widget before begin(), so a
 * test sets TotalQuestTime first and begin() hands it on. Tests then let ticks come, or stop game
 * time and move real time so that focus changes alone alter the count. The last test calls the
 * shared arithmetic directly, with no scene.
 */
#include "timers/totalTimer.h"

#include "timers/CountdownText.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ui/Text.h"
#include "tests/timers/CountdownTestSupport.h"

#include <limits>

using namespace zq;
using namespace zq::test;
using Zandor::totalTimer;

namespace {

class TotalTimerTest : public CountdownFixture
{
protected:
    TotalTimerTest()
    {
        GameObject& g = world.make("TotalTimer", mainCanvas);
        label = &g.addComponent<Text>();
        timer = &g.addComponent<totalTimer>();
    }
    // Allows 40 steps for each missing second plus 40 spare, so a stalled count returns false
    // instead of looping: from 1 to 59 that is 2360 steps.
    bool untilCount(int curTime)
    {
        return stepUntil([&] { return timer->curTime >= curTime; }, 40 * (curTime - timer->curTime + 1));
    }
    Text* label = nullptr;
    totalTimer* timer = nullptr;
};

TEST_F(TotalTimerTest, TakesTheQuestTimeAndEndsTheGameAtZero)
{
    gameflow->TotalQuestTime = 1;
    begin();
    EXPECT_EQ(timer->QuestTimeAvailible, 1);
    ASSERT_TRUE(untilCount(1));
    EXPECT_EQ(label->text(), "0:59");
    ASSERT_TRUE(untilCount(59));
    EXPECT_FALSE(introPanel->activeSelf());

    ASSERT_TRUE(untilCount(60));
    EXPECT_EQ(label->text(), "--:--");
    EXPECT_EQ(logCount("Time end"), 1);
    // The game-over time-out: the intro panel with the time-out message.
    EXPECT_TRUE(introPanel->activeSelf());
    EXPECT_EQ(present->text(), gameflow->timeOutMessage);
    // Long enough for two more ticks, so an unchanged 60 shows that counting has ended.
    runFor(2.5);
    EXPECT_EQ(timer->curTime, 60);
}

TEST_F(TotalTimerTest, NinetyMinutesShowEightyNineFiftyNineAfterTheFirstTick)
{
    gameflow->TotalQuestTime = 90;
    begin();
    ASSERT_TRUE(untilCount(1));
    // 90 * 60 - 1 = 5399 seconds, which is 89 * 60 + 59.
    EXPECT_EQ(label->text(), "89:59");
}

TEST_F(TotalTimerTest, TimeAwayCountsAndTheLossSetsAutofocusOnce)
{
    begin();
    idleUntilRealtime(100.7);
    CameraDevice& camera = CameraDevice::of(engine());
    // Starts from another mode, so the ContinuousAuto seen below must come from the time away.
    camera.setFocusMode(FocusMode::Normal);
    int autofocus = 0;
    camera.addStateListener(
        [&](const CameraState& s) { autofocus += s.focusMode == FocusMode::ContinuousAuto; });
    int before = timer->curTime;

    engine().leaveApp(29.5);
    step();
    // Whole seconds are subtracted, 130 - 100, so 29.5 seconds away count as 30.
    EXPECT_EQ(timer->curTime - before, 30);
    EXPECT_EQ(autofocus, 1);
    EXPECT_EQ(camera.focusMode(), FocusMode::ContinuousAuto);
    auto lines = messages();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "focus 100");
    EXPECT_EQ(lines.back(), "unfocus 130");
}

TEST_F(TotalTimerTest, RegainWithoutALossAddsTheSecondsSinceStart)
{
    begin();
    idleUntilRealtime(12.4);
    timer->onApplicationFocus(true);
    // With no loss noted the subtraction starts from 0: 12.4 is cut to 12, and no tick has added
    // to it.
    EXPECT_EQ(timer->curTime, 12);
    EXPECT_EQ(messages().back(), "unfocus 12");
}

TEST_F(TotalTimerTest, CountsAtTheEndsOfThe32BitRangeNeitherWrapNorEndTheQuestWrongly)
{
    constexpr int top = std::numeric_limits<int>::max();
    struct Case
    {
        int minutes, curTime;
        int curTimeAfter;
        const char* label; // after the first tick
        bool timesOut;
    };
    // The limit applies after the subtraction: top * 60 - 1 is still above top, so the first label
    // shows top itself, 35791394 * 60 + 7. In the second case 2147483640 - 1 fits and shows 59
    // seconds.
    const Case cases[] = {
        // minutes x 60 is past 32 bits: as good as no end, not a wrapped negative.
        {top, 0, 1, "35791394:07", false},
        {35791394, 0, 1, "35791393:59", false},
        // A saved count at the top of the range stays there, and the quest is over.
        {5, top, top, "--:--", true},
        {std::numeric_limits<int>::min(), 0, 1, "--:--", true},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutes) + " minutes, count " + std::to_string(c.curTime));
        // A fresh countdown for each case.
        timer->stopAllRoutines();
        timer->QuestTimeAvailible = c.minutes;
        timer->curTime = c.curTime;
        timer->startRoutine("StartCounter");
        // Just over a second, for exactly one tick.
        runFor(1.01);
        EXPECT_EQ(timer->curTime, c.curTimeAfter);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(logCount("Time end"), c.timesOut ? 1 : 0);
        EXPECT_TRUE(world.errorLines().empty()) << world.errorLines().front();
        // Keeps one case's "Time end" out of the next case's count.
        world.clearLog();
    }
}

TEST(CountdownArithmetic, IsDoneIn64BitsAndClamped)
{
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    EXPECT_EQ(Zandor::secondsLeft(top, 0), top);
    EXPECT_EQ(Zandor::secondsLeft(bottom, 0), bottom);
    EXPECT_EQ(Zandor::secondsLeft(5, bottom), top);
    EXPECT_EQ(Zandor::secondsLeft(2, 5), 115);
    EXPECT_EQ(Zandor::addSeconds(top, 1), top);
    EXPECT_EQ(Zandor::addSeconds(bottom, -1), bottom);
    EXPECT_EQ(Zandor::addSeconds(10, std::int64_t{1} << 40), top);
    EXPECT_EQ(Zandor::addSeconds(10, -5), 5);

    // Time away of 2^31 seconds and more: the real time is held at the top of the range.
    int pause = 100, unpause = 0, count = 200;
    // The regain adds top - 100 to the count of 200, which would pass top by 100, so the sum is
    // held as well.
    EXPECT_EQ(Zandor::countFocusChange(true, 4294967296.0, pause, unpause, count), "unfocus 2147483647");
    EXPECT_EQ(unpause, top);
    EXPECT_EQ(count, top);
    EXPECT_EQ(Zandor::countFocusChange(false, 1e300, pause, unpause, count), "focus 2147483647");
    EXPECT_EQ(pause, top);
}

} // namespace
