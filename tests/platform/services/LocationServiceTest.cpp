#include "platform/backends/gps/DesktopLocationBackend.h"
#include "platform/services/LocationService.h"
#include "platform/services/Permissions.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

#include <gps.h>

using namespace zq;

namespace {

bool gpsdAnswers()
{
    gps_data_t d{};
    if (gps_open("localhost", DEFAULT_GPSD_PORT, &d) != 0)
        return false;
    gps_close(&d);
    return true;
}

TEST(LocationServiceTest, TheDesktopStandsInWithAFixedPositionOrFails)
{
    if (gpsdAnswers())
        GTEST_SKIP() << "a gpsd answers on this machine; its fixes are not the test's to choose";
    test::TestScene world;
    LocationService& fixed = installDesktopLocation(world.engine(), DesktopLocationBackend::Fixed{55.75f, 37.61f});
    EXPECT_TRUE(Permissions::of(world.engine()).hasUserAuthorizedPermission(Permissions::kFineLocation));
    fixed.Start(10, 10);
    world.step();
    EXPECT_EQ(fixed.status(), LocationServiceStatus::Running);
    EXPECT_EQ(fixed.lastData().latitude, 55.75f);
    EXPECT_EQ(fixed.lastData().longitude, 37.61f);
    fixed.Stop();
    EXPECT_EQ(fixed.status(), LocationServiceStatus::Stopped);

    test::TestScene other;
    LocationService& none = installDesktopLocation(other.engine(), std::nullopt);
    none.Start(10, 10);
    other.step();
    EXPECT_EQ(none.status(), LocationServiceStatus::Failed);
}

TEST(LocationServiceTest, PermissionDialogsAreAnsweredInALaterFrame)
{
    test::TestScene world;
    Permissions& p = Permissions::of(world.engine());
    p.setAnswer(Permissions::kCoarseLocation, Permissions::Answer::Refuse);
    p.setAnswer("camera", Permissions::Answer::Ignore);
    for (const char* name : {Permissions::kFineLocation, Permissions::kCoarseLocation, "camera"})
        p.requestUserPermission(name);
    EXPECT_FALSE(p.hasUserAuthorizedPermission(Permissions::kFineLocation)) << "the dialog does not block";
    world.step();
    EXPECT_TRUE(p.hasUserAuthorizedPermission(Permissions::kFineLocation));
    EXPECT_FALSE(p.hasUserAuthorizedPermission(Permissions::kCoarseLocation));
    world.step(5);
    EXPECT_FALSE(p.hasUserAuthorizedPermission("camera")) << "still open";
    p.grant("camera");
    EXPECT_TRUE(p.hasUserAuthorizedPermission("camera"));
}

} // namespace
