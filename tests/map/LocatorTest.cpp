/*
 * Plays the location routine through its outcomes: a fix, a switched-off service, a time-out, a
 * failure and a missing permission. The first test opens the map view in a new world for each case
 * and compares the messages, the no-GPS object and the stored position. The others start the
 * routine by name on the map controller and look at permission requests and at game time. Messages
 * are read as the text added after a mark, so the mark has to be taken before the routine starts.
 */
#include "tests/map/MapFixture.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

// The locator, through the static map's variant (it shows noGPSbutton on failure) and the map
// controller's (it only stores).
class LocatorTest : public MapFixture
{
protected:
    void SetUp() override
    {
        // The mark follows begin(), so messages written while the world starts do not count.
        begin();
        mark = messageMark();
    }
    size_t mark = 0;
};

TEST_F(LocatorTest, Outcomes)
{
    struct Case
    {
        const char* what;
        std::function<void(MapWorld&)> world;
        double seconds;                     // game time played after the start
        std::vector<std::string> messages;  // appended to the message log
        bool noGps;                         // the static map's failure action ran
        bool fixed;                         // the fix was stored
    };
    const Case cases[] = {
        {"a fix at hand", [](MapWorld& t) { t.location->setFix(55.75f, 37.61f); }, 1.5,
         {"Locator 37.61 / 55.75", "GMap Locator refresh 37.61 / 55.75"}, false, true},
        {"location switched off", [](MapWorld& t) { t.location->enabled = false; }, 0.5,
         {"location service disable"}, true, false},
        {"never comes up", [](MapWorld&) {}, 25, {"timo out"}, true, false},
        {"comes up during the twentieth wait: still a time-out",
         [](MapWorld& t) {
             t.location->setFix(55.75f, 37.61f);
             t.location->setStatus(LocationServiceStatus::Initializing);
             // 19.5 seconds falls in the wait from second 19 to 20, the last of the twenty. The
             // service is running when that wait ends, but the limit is used up, so the result is
             // still a time-out.
             t.location->setStatus(LocationServiceStatus::Running, 19.5);
         },
         25, {"timo out"}, true, false},
        {"comes up after five seconds",
         [](MapWorld& t) {
             t.location->setFix(55.75f, 37.61f);
             t.location->setStatus(LocationServiceStatus::Initializing);
             // Running from 4.5 seconds on is seen by the poll at second 5, and the six seconds
             // played leave room for it.
             t.location->setStatus(LocationServiceStatus::Running, 4.5);
         },
         6, {"Locator 37.61 / 55.75", "GMap Locator refresh 37.61 / 55.75"}, false, true},
        {"the service fails", [](MapWorld& t) { t.location->setStatus(LocationServiceStatus::Failed, 2); }, 5,
         {"Unable to determine device location"}, true, false},
        {"fine refused, coarse granted: waits without end",
         [](MapWorld& t) {
             // Coarse permission does not replace fine. Sixty seconds, three times the time-out
             // limit, pass with no message and no failure action, so the counted waits have not
             // begun.
             t.permissions->setAnswer(Permissions::kFineLocation, Permissions::Answer::Refuse);
             t.permissions->grant(Permissions::kCoarseLocation);
             t.location->setFix(55.75f, 37.61f);
         },
         60, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Service status, permissions and the message log would otherwise carry over from one case
        // to the next.
        MapWorld t;
        t.begin();
        const size_t m = t.messageMark();
        // The script runs after the mark and before the view opens, so the locator starts under
        // the conditions of the case.
        c.world(t);
        t.mapView->setActive(true); // the static map wakes and starts its locator
        t.engine().runFor(c.seconds);
        EXPECT_EQ(t.messagesSince(m), c.messages);
        EXPECT_EQ(t.noGps->activeSelf(), c.noGps);
        // A latitude of 0 is the untouched value; a different one means that the fix was stored.
        EXPECT_EQ(t.maps->latitude != 0, c.fixed);
        if (c.fixed) {
            EXPECT_EQ(t.maps->centerLocation.latitude, 55.75f);
            EXPECT_EQ(t.maps->markers[0].locations[0].latitude, 55.75f);
            EXPECT_EQ(t.location->status(), LocationServiceStatus::Stopped) << "stopped after a fix";
            EXPECT_EQ(t.location->desiredAccuracy(), 10.f);
            EXPECT_EQ(t.location->updateDistance(), 10.f);
        }
    }
}

TEST_F(LocatorTest, PermissionRequestsAndALaterGrant)
{
    // Already granted: no request.
    permissions->grant(Permissions::kFineLocation);
    location->setFix(55.75f, 37.61f);
    // Starting the routine by name runs the map controller's locator alone, as the map view stays
    // inactive.
    map->startRoutine("Locator");
    runFor(1.5);
    EXPECT_TRUE(permissions->requests().empty());
    EXPECT_EQ(map->longitude, 37.61f);
    EXPECT_EQ(map->latitude, 55.75f);

    // Refused, then granted in the phone's settings: the run goes on.
    MapWorld t;
    t.begin();
    t.permissions->setAnswer(Permissions::kFineLocation, Permissions::Answer::Refuse);
    t.location->setFix(1.5f, 2.5f);
    t.map->startRoutine("Locator");
    // These frames let the routine ask and meet the refusal. The list then shows fine asked before
    // coarse, once each, with no repeat while it waits.
    t.step(30);
    EXPECT_EQ(t.permissions->requests(),
              (std::vector<std::string>{Permissions::kFineLocation, Permissions::kCoarseLocation}));
    EXPECT_EQ(t.map->latitude, 0.f);
    t.permissions->grant(Permissions::kFineLocation);
    t.runFor(1.5);
    EXPECT_EQ(t.map->latitude, 1.5f);
    EXPECT_EQ(t.map->longitude, 2.5f);
}

TEST_F(LocatorTest, TheWaitsAreGameTime)
{
    // With the time scale at 0 frames still run but game time stands still, so 1200 of them use up
    // none of the waits.
    engine().setTimeScale(0);
    map->startRoutine("Locator");
    engine().frames(30 * 40);
    EXPECT_TRUE(messagesSince(mark).empty()) << "no game time has passed";
    engine().setTimeScale(1);
    // Twenty one-second waits end within 21 seconds of game time, and the message comes once.
    engine().runFor(21);
    EXPECT_EQ(messagesSince(mark), std::vector<std::string>{"timo out"});
}

} // namespace
} // namespace zq::test
