// The play-script controls of time, fingers and routines, on the demo and on a small scene: a
// long press counts game time only (time scale 0, a finger held across leaving the app), a second
// finger leaves the first one's swipe alone, a routine is started by name, and a wait in real time
// gives an online run's request the wall-clock time it needs.

#include "app/QuestRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Input.h"
#include "screens/slideController.h"
#include "tests/helpers/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zq::app {
namespace {

struct Played
{
    int status;
    std::string out;
};

class ControlCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("zq-controls-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Played play(RunOptions o, const std::string& script)
    {
        std::ofstream(dir_ / "play.zqs") << script;
        o.script = dir_ / "play.zqs";
        std::ostringstream out, err;
        QuestRunner r(o, out, err);
        const int status = r.run();
        return {status, out.str() + err.str()};
    }
    RunOptions demo() const
    {
        RunOptions o;
        o.questDir = std::filesystem::path(ZQ_SOURCE_DIR) / "demo";
        return o;
    }

    std::filesystem::path dir_;
};

TEST_F(ControlCommands, ALongPressCountsGameTimeOnly)
{
    const std::string start = "wait 3 frames\nexpect scene Quest\n";
    struct Case
    {
        const char* what;
        const char* held;
        bool opens;
    };
    for (const Case& c : {
             Case{"time stands still", "timescale 0\nfinger down /MapCanvas/MapSwitch\nwait real 2\nfinger up\ntimescale 1\n", false},
             Case{"held across leaving the app", "finger down /MapCanvas/MapSwitch\nleave 5\nfinger up\n", false},
             Case{"held for game time", "finger down /MapCanvas/MapSwitch\nwait 1.2\nfinger up\n", true},
             Case{"game time at half speed", "timescale 0.5\nfinger down /MapCanvas/MapSwitch\nwait real 1.5\nfinger up\n", false},
             Case{"game time at double speed", "timescale 2\nfinger down /MapCanvas/MapSwitch\nwait real 0.6\nfinger up\n", true},
         }) {
        SCOPED_TRACE(c.what);
        Played p = play(demo(), start + c.held + (c.opens ? "expect active" : "expect hidden") + " /MapCanvas/GoogleMap\n");
        EXPECT_EQ(p.status, 0) << p.out;
    }
}

TEST_F(ControlCommands, TheLocatorsWaitStretchesWithTheTimeScale)
{
    // The map's locator polls once a second of game time: at half speed, after 1.2 s of real time
    // it has not polled yet, after 2.4 s it has.
    const std::string open = "wait 3 frames\nlocation fix 55.75 37.61\nlongpress /MapCanvas/MapSwitch 1.2\ntimescale 0.5\n";
    Played early = play(demo(), open + "wait real 1.2\nexpect message \"Locator 37.61 / 55.75\"\n");
    EXPECT_EQ(early.status, 1) << early.out;
    Played later = play(demo(), open + "wait real 2.4\nexpect message \"Locator 37.61 / 55.75\"\n");
    EXPECT_EQ(later.status, 0) << later.out;
}

TEST_F(ControlCommands, FingerCommandsRefuseWhatAPlayerCannotDo)
{
    const std::string start = "wait 3 frames\n";
    for (const char* line : {"finger up", "finger move 10 10", "finger down 10 10 11", "finger down 10 10 x",
                             "finger down 5000 10", "timescale -1", "timescale 101", "timescale fast",
                             "wait real 100000", "start /MapCanvas NoSuchType Foo",
                             "start /MapCanvas iQuestDataSendController NoSuchRoutine"}) {
        SCOPED_TRACE(line);
        Played p = play(demo(), start + line + "\n");
        EXPECT_EQ(p.status, 2) << p.out;
        EXPECT_NE(p.out.find("play.zqs:2: "), std::string::npos) << p.out;
    }
    Played twice = play(demo(), start + "finger down 10 10\nfinger down 20 20\n");
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.out.find("finger 1 is down already"), std::string::npos) << twice.out;
}

// A scene with a swipe reader whose events write log lines.
OpenedQuest openSwipeRoom(Engine&, const std::filesystem::path&)
{
    OpenedQuest q;
    q.id = "swipes";
    q.loadFirstScene = [](Engine& engine) {
        Scene& s = engine.newScene("Main", 0);
        auto& slide = s.createObject("Swipes").addComponent<slideController>();
        Engine* en = &engine;
        slide.SwipeLeft.addListener([en] { en->log().info("swipe left"); });
        slide.SwipeRight.addListener([en] { en->log().info("swipe right"); });
        slide.TouchUp.addListener([en] { en->log().info("touch up"); });
    };
    return q;
}

TEST_F(ControlCommands, ASecondFingerLeavesTheFirstFingersSwipeAlone)
{
    RunOptions o;
    o.questDir = dir_;
    o.open = openSwipeRoom;
    // The first finger taps in place while a second one goes down far to the right and lifts:
    // the first touch ends where it began, a tap.
    Played tap = play(o, "finger down 100 500\nfinger down 900 500 2\nfinger move 950 520 2\nfinger up 2\n"
                         "finger up\nexpect log \"touch up\"\n");
    EXPECT_EQ(tap.status, 0) << tap.out;
    EXPECT_EQ(tap.out.find("swipe"), std::string::npos) << tap.out;
    // The first finger swipes left while the second rests.
    Played swipe = play(o, "finger down 600 500\nfinger down 100 100 2\nfinger move 300 500\nfinger up\n"
                           "expect log \"swipe left\"\nfinger up 2\n");
    EXPECT_EQ(swipe.status, 0) << swipe.out;
}

TEST_F(ControlCommands, TheLootEffectsStopSequenceIsStartedByName)
{
    // Progress saved at the final artefact: the resume brings it back.
    {
        PreferencesStore saved(dir_ / "zandor-demo.prefs");
        saved.setString("Savedquest", "F_TownHall");
        saved.setString("CompleteGoals", "0,1,2");
        saved.setInt("Curtotaltimer", 60);
        saved.save();
    }
    RunOptions o = demo();
    o.dataDir = dir_;
    const std::string loot = "\"/sign_10/F_TownHall(Clone)/LootDrop";
    Played p = play(o, "wait 3 frames\nwait 1\nclick /MainCanvas/StartLoadPanel/StartFromSave\nwait 2.5\n"
                       "click /MainCanvas/StartQuestPanel/CloseButton\nwait 1.5\nshow sign_10\nwait 2\n"
                       "expect active " + loot + "/Key\"\nexpect hidden " + loot + "/EndFX\"\n"
                       "start " + loot + "\" Loot_Drop_FX LootStop\n"
                       "expect hidden " + loot + "/Key\"\nexpect active " + loot + "/EndFX\"\n"
                       "wait 3\nexpect hidden " + loot + "/EndFX\"\n");
    EXPECT_EQ(p.status, 0) << p.out;
}

TEST_F(ControlCommands, AWaitInRealTimeLetsAnOnlineRequestBeAnswered)
{
    test::LocalHttpServer server(false);
    const auto quest = dir_ / "demo";
    std::filesystem::copy(std::filesystem::path(ZQ_SOURCE_DIR) / "demo", quest, std::filesystem::copy_options::recursive);
    std::ofstream(quest / "quest.json") << R"({"name": "Demo", "id": "zandor-demo", "scenes": ["scenes/Loading.json",
        "scenes/Quest.json"], "screenWidth": 1080, "screenHeight": 1920, "settings": {"mapHost": ")"
                                        << server.base() << R"("}})";
    RunOptions o;
    o.questDir = quest;
    o.online = true;
    o.location = std::make_pair(55.75f, 37.61f);
    const auto start = std::chrono::steady_clock::now();
    Played p = play(o, "wait 3 frames\nlongpress /MapCanvas/MapSwitch 1.2\nwait 1.2\nwait real 1\n"
                       "expect log \"answered 200\"\n");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_GE(took, 1.0);
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace zq::app
