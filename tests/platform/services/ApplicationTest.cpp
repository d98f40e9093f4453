// The application service: quitting, the frame rate, which links are opened and how, and the
// screen orientation.

#include "helpers/TestScene.h"

#include "platform/services/Application.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/Services.h"
#include "platform/services/SystemLinkOpener.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

struct Fixture
{
    TestScene ts;
    Application& app;
    RecordingLinkOpener& opener;

    Fixture() : app(installed(ts.engine())), opener(dynamic_cast<RecordingLinkOpener&>(app.linkOpener())) {}
    static Application& installed(Engine& e)
    {
        installServices(e, Backend::Headless);
        return e.service<Application>();
    }
    int warnings(const std::string& containing) const
    {
        int n = 0;
        for (const LogLine& l : const_cast<TestScene&>(ts).engine().log().lines())
            n += l.level == LogLevel::Warning && l.text.find(containing) != std::string::npos;
        return n;
    }
};

} // namespace

TEST(ApplicationTest, QuitEndsTheRunAfterTheFrame)
{
    Fixture f;
    HookRecorder& first = f.ts.recorder("First");
    HookRecorder& later = f.ts.recorder("Later");
    first.on("update", [&](HookRecorder&) {
        if (f.ts.engine().frameCount() == 2)
            f.app.quit();
    });
    f.ts.step(5);
    EXPECT_TRUE(f.ts.engine().quitRequested());
    EXPECT_EQ(f.ts.engine().frameCount(), 2);
    // The frame in which quit was asked for runs to its end.
    EXPECT_EQ(f.ts.trace().count("Later", "update"), 2);
    EXPECT_EQ(f.ts.trace().count("Later", "lateUpdate"), 2);
    (void)later;
}

TEST(ApplicationTest, TargetFrameRateChangesTheFixedStep)
{
    Fixture f;
    f.ts.step(2);
    EXPECT_DOUBLE_EQ(f.ts.engine().deltaTime(), 1.0 / 30);
    f.app.setTargetFrameRate(60);
    EXPECT_EQ(f.app.targetFrameRate(), 60);
    f.ts.step();
    EXPECT_DOUBLE_EQ(f.ts.engine().deltaTime(), 1.0 / 60);
    f.ts.engine().runFor(1);
    EXPECT_EQ(f.ts.engine().frameCount(), 3 + 60);
}

TEST(ApplicationTest, OpensOnlyWebMailPhoneAndMapLinksAsOneArgument)
{
    struct Case
    {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://zandor.example/quests?id=4&lang=de", true},
        {"HTTP://zandor.example/a;b", true}, // a semicolon is part of a URL, and reaches no shell
        {"mailto:team@zandor.example", true},
        {"tel:+49301234567", true},
        {"geo:52.52,13.40", true},
        {"; rm -rf ~", false},
        {"https://zandor.example/ ; rm -rf ~", false},
        {"https://zandor.example/$(reboot)\n", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Fixture f;
        f.app.openURL(c.link);
        if (c.opened) {
            ASSERT_EQ(f.opener.commands().size(), 1u);
            EXPECT_EQ(f.opener.commands()[0], (std::vector<std::string>{"xdg-open", c.link}));
            EXPECT_EQ(f.warnings("refused"), 0);
        } else {
            EXPECT_TRUE(f.opener.commands().empty());
            EXPECT_EQ(f.warnings("app: refused to open"), 1);
        }
    }
}

TEST(ApplicationTest, RefusedLinkCannotBreakTheLogLine)
{
    Fixture f;
    f.app.openURL("x\ninfo: app: open 'https://evil.example'");
    const auto& lines = f.ts.engine().log().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text.find('\n'), std::string::npos);
    EXPECT_NE(lines.back().text.find("x\\x0ainfo"), std::string::npos);
}

TEST(ApplicationTest, SystemOpenerStartsAProgramOnThePathAndReportsAMissingOne)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build starts no programs";
#endif
    std::string why;
    SystemLinkOpener missing("zandor-no-such-opener");
    EXPECT_FALSE(missing.open("https://zandor.example", why));
    EXPECT_NE(why.find("zandor-no-such-opener"), std::string::npos) << why;

    // Found on the PATH; `true` ignores the link it is given.
    SystemLinkOpener harmless("true");
    EXPECT_TRUE(harmless.open("https://zandor.example/;exit 3", why)) << why;
}

TEST(ApplicationTest, AutoRotationFollowsTheDeviceAndAFixedOrientationDoesNot)
{
    Fixture f;
    f.app.setOrientation(ScreenOrientation::Portrait);
    f.app.setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(f.app.currentOrientation(), ScreenOrientation::Portrait);

    f.app.setOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(f.app.currentOrientation(), ScreenOrientation::LandscapeLeft);
    f.app.setDeviceOrientation(DeviceOrientation::FaceUp); // lying flat: the screen stays
    EXPECT_EQ(f.app.currentOrientation(), ScreenOrientation::LandscapeLeft);
    f.app.setDeviceOrientation(DeviceOrientation::PortraitUpsideDown);
    EXPECT_EQ(f.app.currentOrientation(), ScreenOrientation::PortraitUpsideDown);

    f.app.setOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(f.app.currentOrientation(), ScreenOrientation::LandscapeLeft);
}
