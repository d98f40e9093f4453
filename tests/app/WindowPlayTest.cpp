// What the window needs of a quest: the signs of its steps for the tray.

#include "app/WindowPlay.h"
#include "app/QuestLoading.h"
#include "platform/host/Host.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

namespace zq::app {
namespace {

TEST(WindowPlay, TheTrayHoldsTheSignOfEveryStepOnceByName)
{
    HostDef def;
    def.logSink = Log::Sink{};
    def.registerTypes = registerGameTypes;
    def.content = [](Engine& e) { return openQuest(e, std::string(ZQ_SOURCE_DIR) + "/demo"); };
    Host host(std::move(def));
    std::vector<std::string> names;
    for (const SignTray::Sign& s : questSigns(host.engine())) {
        names.push_back(s.name);
        ASSERT_TRUE(s.picture);
        EXPECT_EQ(s.picture->width(), 512);
    }
    // The route's thirteen steps, each with a sign of its own, in name order.
    std::vector<std::string> expected;
    for (int i = 1; i <= 13; ++i)
        expected.push_back((i < 10 ? "sign_0" : "sign_") + std::to_string(i));
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace zq::app
