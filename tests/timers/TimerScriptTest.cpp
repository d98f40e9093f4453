#include "timers/TimerScript.h"

#include "platform/services/WallClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/helpers/TestScene.h"
#include "timers/TimerTypes.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace zq;
using namespace zq::test;
using namespace std::chrono_literals;

namespace {

class TimerScriptTest : public ::testing::Test
{
protected:
    TimerScriptTest()
    {
        registerTimerTypes(world.registry());
        clock = &WallClock::of(world.engine());
        clock->set(LocalDateTime{std::chrono::sys_days{2024y / 5 / 17}.time_since_epoch() + 10h});
        GameObject& g = world.make("Widget");
        label = &g.addComponent<Text>();
        image = &g.addComponent<Image>();
        timer = &g.addComponent<TimerScript>();
        timer->text_Timer = label;
        timer->image_Timer = image;
        timer->timeElapsed.addListener([this] {
            ++elapsed;
            elapsedAt = world.engine().time();
        });
    }
    // Starts a count of m:s with f hundredths and runs its first frame.
    void startAt(int m, int s, int f)
    {
        timer->Minutes = m;
        timer->Seconds = s;
        timer->Miliseconds = f;
        timer->TimerStart();
        world.step();
        startedAt = world.engine().time();
    }
    // A pause of that many seconds on the wall clock, through the widget's pause hook.
    void pauseFor(long long seconds)
    {
        timer->onApplicationPause(true);
        clock->advance(static_cast<double>(seconds));
        timer->onApplicationPause(false);
    }

    // 25 frames a second: 4 hundredths a frame, exactly, so seconds end on whole frames.
    TestScene world{25};
    WallClock* clock = nullptr;
    Text* label = nullptr;
    Image* image = nullptr;
    TimerScript* timer = nullptr;
    int elapsed = 0;
    double elapsedAt = -1, startedAt = 0;
};

TEST(TimerScriptText, TwoDigitMinutesAndSeconds)
{
    struct Case
    {
        int m, s;
        const char* text;
    };
    for (Case c : {Case{5, 7, "05:07"},
                   {12, 30, "12:30"},
                   {0, 0, "00:00"},
                   {9, 9, "09:09"},
                   {10, 10, "10:10"},
                   {0, 59, "00:59"}})
        EXPECT_EQ(TimerScript::timerText(c.m, c.s), c.text);
}

// The display drops a second at once when there are no hundredths, and the event comes when it
// reaches 00:00: after m*60 + s - 1 + f/100 seconds.
TEST_F(TimerScriptTest, ElapsesWhenTheDisplayReachesZero)
{
    struct Case
    {
        int m, s, f;
        const char* first;
        double elapsesAfter;
    };
    for (Case c : {Case{0, 3, 0, "00:02", 2.0},
                   {1, 0, 0, "00:59", 59.0},
                   {0, 0, 0, "00:00", 0.0},
                   {0, 2, 50, "00:02", 1.5}}) {
        SCOPED_TRACE(std::to_string(c.m) + ":" + std::to_string(c.s) + "." + std::to_string(c.f));
        elapsed = 0;
        startAt(c.m, c.s, c.f);
        EXPECT_EQ(label->text(), c.first);
        ASSERT_TRUE(world.stepUntil([&] { return elapsed > 0; }, 40 * 61));
        EXPECT_NEAR(elapsedAt - startedAt, c.elapsesAfter, 1.0 / 25);
        EXPECT_EQ(label->text(), "00:00");
        EXPECT_FALSE(timer->isCounting);
        world.step(40);
        EXPECT_EQ(elapsed, 1);
    }
}

TEST_F(TimerScriptTest, APauseIsTakenOffTheCount)
{
    struct Case
    {
        int m, s;
        long long away;
        const char* after;
    };
    for (Case c : {Case{5, 10, 150, "02:40"},
                   {2, 10, 150, "00:00"},   // seconds run out with no minute left
                   {30, 0, 3600, "00:00"},  // an hour or more
                   {59, 0, 86400, "00:00"}, // a day
                   {3, 20, 240, "00:00"},   // more whole minutes than are left
                   {1, 5, -30, "01:35"},    // the clock set back: the count grows
                   {1, 5, -150, "03:35"}}) {
        SCOPED_TRACE(std::to_string(c.m) + ":" + std::to_string(c.s) + " away " + std::to_string(c.away));
        elapsed = 0;
        startAt(c.m, c.s, 100); // whole hundredths: the first second still shows m:s
        pauseFor(c.away);
        world.step();
        EXPECT_EQ(label->text(), c.after);
        // A count set to zero raises the event in the next frame.
        EXPECT_EQ(elapsed, std::string(c.after) == "00:00" ? 1 : 0);
        timer->TimerStop();
    }
}

TEST_F(TimerScriptTest, LeavingTheAppMovesTheWallClockOnByTheTimeAway)
{
    startAt(5, 10, 100);
    LocalDateTime before = clock->now();
    world.engine().leaveApp(150);
    world.step();
    EXPECT_EQ(clock->now() - before, 150s);
    EXPECT_EQ(label->text(), "02:40");
}

TEST_F(TimerScriptTest, SetTimeKeepsShowingTheRunningCount)
{
    startAt(1, 0, 100);
    world.engine().runFor(2.5);
    EXPECT_EQ(label->text(), "00:58");
    timer->TimerStop();
    EXPECT_EQ(label->text(), "00:58"); // not redrawn
    timer->SetTime(4, 5, 0);
    EXPECT_EQ(label->text(), "01:00"); // the running count TimerStop loaded, not the new time
    timer->TimerStart();
    world.step();
    EXPECT_EQ(label->text(), "04:04");
}

TEST_F(TimerScriptTest, HiddenWidgetIsTransparentAndStandsStill)
{
    timer->textStartColor = {1, 0, 0, 1};
    timer->imageStartColor = {0, 1, 0, 0.5f};
    startAt(0, 10, 100);
    timer->SetActive(false);
    EXPECT_FALSE(timer->gameObject().activeSelf());
    EXPECT_EQ(label->color(), Color(0, 0, 0, 0));
    EXPECT_EQ(image->color(), Color(0, 0, 0, 0));
    world.engine().runFor(3);
    timer->SetActive(true);
    EXPECT_EQ(label->color(), timer->textStartColor);
    EXPECT_EQ(image->color(), timer->imageStartColor);
    world.step();
    EXPECT_EQ(label->text(), "00:10");
}

} // namespace
