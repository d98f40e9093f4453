/*
 * Checks that the wall clock tracks the system until it is set, and afterwards moves with time
 * spent away from the app and with explicit advances.
 */
#include "platform/services/WallClock.h"

#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace std::chrono_literals;

TEST(WallClock, FollowsTheSystemUntilSetAndMovesOnWithTimeAway)
{
    test::TestScene world;
    WallClock& clock = WallClock::of(world.engine());
    EXPECT_TRUE(clock.followsSystem());
    auto drift = clock.now() - WallClock::systemNow();
    EXPECT_LT(drift < 0s ? -drift : drift, 5s);

    // One minute before midnight, so the 75.5 s away carry the clock into 1 February, at
    // 00:00:15.5.
    LocalDateTime t{std::chrono::sys_days{2024y / 1 / 31}.time_since_epoch() + 23h + 59min};
    clock.set(t);
    world.step(30);
    EXPECT_EQ(clock.now(), t); // a set clock stands still while the app runs
    world.engine().leaveApp(75.5);
    world.step();
    EXPECT_EQ(clock.now(), t + 75500ms);
    clock.advance(-3600);
    EXPECT_EQ(clock.now(), t + 75500ms - 1h);
    EXPECT_EQ(&WallClock::of(world.engine()), &clock);
}
