#include "timers/LeftTimer.h"

#include "tests/timers/CountdownTestSupport.h"
#include "timers/CountdownText.h"

#include <limits>

using namespace zq;
using namespace zq::test;
using Zandor::LeftTimer;

namespace {

constexpr Color kDefault{0.2f, 0.3f, 0.4f, 1};

class LeftTimerTest : public CountdownFixture
{
protected:
    // A timed step's countdown, added after the first frame as a step adds it.
    LeftTimer& startTimer(int minutes)
    {
        questTimer->setColor(kDefault);
        begin();
        LeftTimer& t = world.make("Step").addComponent<LeftTimer>();
        t.QuestTimeAvailible = minutes;
        return t;
    }
    bool untilCount(LeftTimer& t, int curTime)
    {
        return stepUntil([&] { return t.curTime >= curTime; }, 40 * (curTime - t.curTime + 1));
    }
};

struct TextCase
{
    int leftSec;
    const char* text;
};

TEST(CountdownText, MinutesAndTwoDigitSeconds)
{
    for (TextCase c : {TextCase{125, "2:05"},
                       {59, "0:59"},
                       {600, "10:00"},
                       {3725, "62:05"},
                       {5399, "89:59"},
                       {60, "1:00"},
                       {0, "0:00"}})
        EXPECT_EQ(Zandor::countdownText(c.leftSec), c.text) << c.leftSec;
}

TEST_F(LeftTimerTest, OneMinuteCountsDownAndTimesOutOnTheSixtiethTick)
{
    LeftTimer& t = startTimer(1);
    ASSERT_TRUE(untilCount(t, 1));
    EXPECT_EQ(questTimer->text(), "0:59");
    EXPECT_EQ(t.leftSec, 59);

    ASSERT_TRUE(untilCount(t, 59));
    EXPECT_EQ(questTimer->text(), "0:01");
    EXPECT_EQ(logCount("Time end"), 0);
    EXPECT_FALSE(startPanel->activeSelf());

    ASSERT_TRUE(untilCount(t, 60));
    EXPECT_EQ(t.leftSec, 0);
    EXPECT_EQ(questTimer->text(), "");
    EXPECT_EQ(logCount("Time end"), 1);
    // The step time-out of the flow controller ran: it shows the start panel.
    EXPECT_TRUE(startPanel->activeSelf());

    // No further ticks; the count that ended at exactly 0 keeps flashing and ringing.
    int rung = alarms();
    runFor(3.5);
    EXPECT_EQ(t.curTime, 60);
    EXPECT_EQ(logCount("Time end"), 1);
    EXPECT_EQ(questTimer->color(), LeftTimer::kFlashColor);
    EXPECT_GE(alarms() - rung, 3);
}

TEST_F(LeftTimerTest, FlashesPunchesAndRingsAtWholeMinutesOnly)
{
    LeftTimer& t = startTimer(2);
    step(); // start hook and first frame hook, before any tick: 0 left reads as a whole minute
    EXPECT_EQ(t.leftSec, 0);
    EXPECT_EQ(questTimer->color(), LeftTimer::kFlashColor);
    EXPECT_EQ(alarms(), 1);

    // 1:59 .. 1:01: default colour, no alarm.
    ASSERT_TRUE(untilCount(t, 1));
    step();
    while (t.curTime < 60) {
        ASSERT_EQ(questTimer->color(), kDefault) << questTimer->text();
        step();
    }
    EXPECT_EQ(alarms(), 1);
    step();
    EXPECT_EQ(questTimer->text(), "1:00");
    EXPECT_EQ(questTimer->color(), LeftTimer::kFlashColor);
    EXPECT_EQ(alarms(), 2);

    // The punch swells the label and brings it back within a second, once per whole minute.
    runFor(0.25);
    EXPECT_GT(questTimer->transform().localScale().x, 1.01f);
    ASSERT_TRUE(untilCount(t, 61));
    step();
    EXPECT_EQ(questTimer->color(), kDefault);
    EXPECT_NEAR(questTimer->transform().localScale().x, 1.0f, 1e-4);
    EXPECT_EQ(alarms(), 2);
}

TEST_F(LeftTimerTest, TimeAwayCountsAgainstTheStep)
{
    LeftTimer& t = startTimer(5);
    idleUntilRealtime(100.7);
    int before = t.curTime;
    engine().leaveApp(29.5); // back at 130.2 s and a frame
    step();
    EXPECT_EQ(t.curTime - before, 30);
    auto lines = messages();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "focus 100");
    EXPECT_EQ(lines.back(), "unfocus 130");
}

TEST_F(LeftTimerTest, TimeAwayPastTheLimitEndsWithTheDefaultColour)
{
    LeftTimer& t = startTimer(1);
    ASSERT_TRUE(untilCount(t, 2));
    engine().leaveApp(90);
    step();
    ASSERT_TRUE(untilCount(t, t.curTime + 1));
    EXPECT_LT(t.leftSec, 0);
    EXPECT_EQ(questTimer->text(), "");
    EXPECT_EQ(logCount("Time end"), 1);
    step();
    EXPECT_EQ(questTimer->color(), kDefault);
}

TEST_F(LeftTimerTest, TheStepMayGoWhileItsLabelPunches)
{
    LeftTimer& t = startTimer(1);
    step(); // the first-second punch is running
    ASSERT_EQ(alarms(), 1);
    t.gameObject().destroy();
    runFor(1.2);
    EXPECT_NEAR(questTimer->transform().localScale().x, 1.0f, 1e-4);
}

TEST_F(LeftTimerTest, TimeAwayOf2To31SecondsAndMoreEndsTheStep)
{
    LeftTimer& t = startTimer(5);
    ASSERT_TRUE(untilCount(t, 2));
    engine().leaveApp(4294967296.0);
    step();
    EXPECT_EQ(messages().back(), "unfocus 2147483647");
    EXPECT_EQ(t.curTime, std::numeric_limits<int>::max());
    ASSERT_TRUE(stepUntil([&] { return logCount("Time end") == 1; }, 40));
    EXPECT_EQ(t.leftSec, 300 - std::numeric_limits<int>::max());
    EXPECT_EQ(questTimer->text(), "");
}

} // namespace
