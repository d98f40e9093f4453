#include "timers/totalTimer.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ui/Text.h"
#include "tests/timers/CountdownTestSupport.h"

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
    runFor(2.5);
    EXPECT_EQ(timer->curTime, 60);
}

TEST_F(TotalTimerTest, NinetyMinutesShowEightyNineFiftyNineAfterTheFirstTick)
{
    gameflow->TotalQuestTime = 90;
    begin();
    ASSERT_TRUE(untilCount(1));
    EXPECT_EQ(label->text(), "89:59");
}

TEST_F(TotalTimerTest, TimeAwayCountsAndTheLossSetsAutofocusOnce)
{
    begin();
    idleUntilRealtime(100.7);
    CameraDevice& camera = CameraDevice::instance();
    camera.setFocusMode(FocusMode::Normal);
    int autofocus = 0;
    camera.addStateListener(
        [&](const CameraState& s) { autofocus += s.focusMode == FocusMode::ContinuousAuto; });
    int before = timer->curTime;

    engine().leaveApp(29.5);
    step();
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
    EXPECT_EQ(timer->curTime, 12);
    EXPECT_EQ(messages().back(), "unfocus 12");
}

} // namespace
