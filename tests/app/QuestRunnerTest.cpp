// The runner and its core commands, on a small scene built in code: a room whose lamp F1 toggles,
// a message label, Escape to quit, and a log line with a random number every second.

#include "app/QuestRunner.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/services/PreferencesStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zq::app {
namespace {

// The class lives in an unnamed namespace, so code outside this file cannot name it. Registering
// `text` as a described field gives such code a way to reach it, and `expect text` and `expect
// message` are checked against what it holds.
class TestLabel : public Component
{
public:
    std::string text;
    static void describe(TypeInfo<TestLabel>& t) { t.field("text", &TestLabel::text); }
};

// Sits on Room, which stays active, and not on the lamp it hides and shows. The tests see its work
// through the log lines, the message label and the stored preference.
class LampSwitch : public Component
{
public:
    void start() override { engine().service<PreferencesStore>().setInt("started", 1); }
    void update() override
    {
        Engine& e = engine();
        if (e.keyDown(Key::F1)) {
            // The lamp is hidden when the first F1 comes, so the lookup has to find inactive
            // children too. The pointer is used directly: a scene with this component needs a
            // child named Lamp under the same object.
            GameObject* lamp = gameObject().findChild("Lamp");
            lamp->setActive(!lamp->activeSelf());
            e.log().info(std::string("F1 pressed, lamp ") + (lamp->activeSelf() ? "on" : "off"));
            // Appends instead of replacing, so after two presses the label holds "Lamp on" and
            // "Lamp off", each ended by a newline. The transcript test relies on that to check
            // that an old line is not printed again when the text grows.
            e.scene().find("info")->getComponent<TestLabel>()->text +=
                std::string("Lamp ") + (lamp->activeSelf() ? "on" : "off") + "\n";
        }
        if (e.keyDown(Key::Escape))
            e.quit();
        // True on frames 1, 31, 61 and so on, which is once a second at 30 frames a second. The
        // number drawn here is what makes a transcript depend on the seed.
        if (e.frameCount() % 30 == 1)
            e.log().debug("roll " + std::to_string(e.random().range(0, 1000000)));
    }
    void onApplicationPause(bool paused) override
    {
        // Logs real time because `leave` moves that clock by the time away, while game time
        // advances by a single frame.
        engine().log().info(std::string(paused ? "paused" : "resumed") + " at real time " +
                            std::to_string(engine().realtimeSinceStartup()));
    }
};

OpenedQuest openRoom(Engine& e, const std::filesystem::path&)
{
    // Types are registered as soon as the quest is opened; the scene that uses them is built
    // later, when loadFirstScene is called.
    e.registry().component<TestLabel, Component>("TestLabel");
    e.registry().component<LampSwitch, Component>("LampSwitch");
    OpenedQuest q;
    q.id = "room";
    // Captures nothing and takes the engine as an argument, so it can be kept and called after
    // openRoom has returned.
    q.loadFirstScene = [](Engine& engine) {
        Scene& s = engine.newScene("Main", 0);
        GameObject& room = s.createObject("Room");
        room.addComponent<LampSwitch>();
        // Starts hidden, so the first F1 turns the lamp on and the second turns it off; the
        // scripts below count on that order.
        s.createObject("Lamp", &room).setActive(false);
        s.createObject("info").addComponent<TestLabel>();
    };
    return q;
}

struct Played
{
    int status;
    std::string out, err;
};

class QuestRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files. Clearing the folder first removes what an interrupted run with the same
        // id may have left.
        dir_ = std::filesystem::temp_directory_path() /
               ("zq-runner-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays a script on a fresh runner and room, so no state carries over between calls unless
    // they share a dataDir. The path given as questDir is not created, as openRoom ignores it.
    Played play(const std::string& script, uint64_t seed = 1, std::optional<std::filesystem::path> dataDir = {},
             std::function<void(Engine&)> after = {})
    {
        auto file = dir_ / "play.zqs";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the runner reads it.
        std::ofstream(file) << script;
        RunOptions o;
        o.questDir = dir_ / "room";
        o.script = file;
        o.seed = seed;
        o.dataDir = dataDir;
        o.open = openRoom;
        std::ostringstream out, err;
        QuestRunner r(o, out, err);
        // Values in a braced list are evaluated left to right, so run() finishes before the two
        // streams are read. With the strings taken first, both would be empty.
        Played res{r.run(), out.str(), err.str()};
        // Called while the runner still exists: its engine cannot be inspected once play has
        // returned.
        if (after)
            after(r.engine());
        return res;
    }

    std::filesystem::path dir_;
};

TEST_F(QuestRunnerTest, PassingScriptPrintsTheTranscript)
{
    Played r = play("expect hidden /Room/Lamp\n"
                 "press F1\n"
                 "expect active /Room/Lamp\n"
                 "expect log \"lamp on\"\n"
                 "expect message \"Lamp on\"\n"
                 "wait 1\n"
                 "press F1\n"
                 "expect hidden /Room/Lamp\n"
                 "expect text /info \"Lamp on\\nLamp off\\n\"\n"
                 "expect log \"lamp off\"\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each press runs a frame of its own (the first at game time 1/30); every message line is
    // printed once.
    EXPECT_NE(r.out.find("[    0.033] log   info: F1 pressed, lamp on\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[    0.033] msg   Lamp on\n"), std::string::npos) << r.out;
    // The first press ends at 1/30 s, `wait 1` adds 30 frames, and the second press runs one more:
    // 32/30 = 1.067.
    EXPECT_NE(r.out.find("[    1.067] msg   Lamp off\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("msg   Lamp on", r.out.find("msg   Lamp on") + 1), std::string::npos) << r.out;
}

TEST_F(QuestRunnerTest, FailuresNameTheLineAndSetTheExitStatus)
{
    struct Case
    {
        const char* script;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nexpect active /Room/Lamp\n", 1, "play.zqs:2: /Room/Lamp is hidden, expected active"},
        {"expect log \"lamp on\"\n", 1, "play.zqs:1: no debug-log line contains \"lamp on\""},
        // Each `expect log` looks past the line the previous one matched.
        {"press F1\nexpect log \"lamp on\"\nexpect log \"lamp on\"\n", 1,
         "play.zqs:3: no debug-log line contains \"lamp on\" since the last matched one"},
        {"expect message \"Lamp on\"\n", 1, "play.zqs:1: the message log does not show \"Lamp on\""},
        {"expect text /Room \"x\"\n", 1, "play.zqs:1: /Room has no label"},
        {"expect hidden /Nowhere\n", 1, "play.zqs:1: there is no object /Nowhere"},
        {"expect quit\n", 1, "play.zqs:1: the app has not quit"},
        {"press F13\n", 2, "play.zqs:1: unknown key 'F13'"},
        {"wait soon\n", 2, "play.zqs:1: 'soon' is not a number of seconds"},
        {"wait 3 hours\n", 2, "play.zqs:1: usage: wait SECONDS | wait N frames"},
        {"expect active\n", 2, "play.zqs:1: usage: expect active PATH"},
        {"dump /Nowhere\n", 2, "play.zqs:1: there is no object /Nowhere"},
        {"press Escape\nexpect quit\npress F1\n", 2, "play.zqs:3: the app has quit"},
        // Unknown commands are found before anything is played.
        {"wait 1\n\nfly away\n", 2, "play.zqs:3: unknown command 'fly'"},
        {"expect \"unclosed\n", 2, "play.zqs:1: unterminated quote"},
    };
    for (const Case& c : cases) {
        Played r = play(c.script);
        EXPECT_EQ(r.status, c.status) << c.script << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << "\nerr: " << r.err;
    }
}

TEST_F(QuestRunnerTest, WaitsAdvanceGameTimeAndLeavingOnlyRealTime)
{
    play("wait 1\nwait 3 frames\n", 1, {}, [](Engine& e) {
        // One opening frame, 30 for the second and 3 counted ones make 34. The opening frame adds
        // no game time, so the clock shows 33/30 = 1.1.
        EXPECT_EQ(e.frameCount(), 1 + 30 + 3);
        EXPECT_NEAR(e.time(), 1.1, 1e-9);
    });
    // Each `expect log` searches after the last match, so this also checks that the pause is
    // logged before the return.
    Played r = play("wait 1\nleave 60\nexpect log \"paused\"\nexpect log \"resumed\"\n", 1, {}, [](Engine& e) {
        EXPECT_NEAR(e.time(), 1 + 1.0 / 30, 1e-9);
        EXPECT_GT(e.realtimeSinceStartup(), 60);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(QuestRunnerTest, SameSeedSameTranscript)
{
    const char* script = "wait 3\npress F1\nwait 2\n";
    // The script has to last several seconds so that several random numbers are logged; without
    // them the run with seed 8 would look like the others.
    Played a = play(script, 7), b = play(script, 7), c = play(script, 8);
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.out.find("roll "), std::string::npos);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST_F(QuestRunnerTest, PreferencesGoToTheDataDirAndAreCommitted)
{
    auto data = dir_ / "data";
    Played r = play("wait 2 frames\n", 1, data);
    EXPECT_EQ(r.status, 0) << r.err;
    // A second store reads the file after the runner is gone, so the value must have reached the
    // disk. The test does not create the data folder beforehand.
    PreferencesStore again(data / "room.prefs");
    EXPECT_EQ(again.getInt("started"), 1);
}

TEST_F(QuestRunnerTest, TimeAndCountArgumentsPastTheirBoundsAreScriptErrors)
{
    struct Case
    {
        const char* script;
        const char* error;
    };
    // Several values lie just past a limit, such as 86400.5 or 10000001. The twenty-digit count
    // does not even fit in 64 bits, yet must still be reported as too large and not wrap round to
    // a small one.
    const Case cases[] = {
        {"wait 1e300\n", "play.zqs:1: '1e300' seconds is more than this command takes (at most 86400)"},
        {"wait 1\nwait 86400.5\n",
         "play.zqs:2: '86400.5' seconds is more than this command takes (at most 86400)"},
        {"wait 10000001 frames\n",
         "play.zqs:1: '10000001' is more than this command takes (at most 10000000)"},
        {"wait 99999999999999999999 frames\n",
         "play.zqs:1: '99999999999999999999' is more than this command takes"},
        {"leave 1e11\n", "play.zqs:1: '1e11' seconds is more than this command takes (at most 1e+10)"},
        {"swipe 0 0 10 10 7e7\n", "play.zqs:1: '7e7' seconds is more than this command takes (at most 60)"},
        {"longpress /Room 1e9\n",
         "play.zqs:1: '1e9' seconds is more than this command takes (at most 86400)"},
    };
    for (const Case& c : cases) {
        Played r = play(c.script);
        EXPECT_EQ(r.status, 2) << c.script << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << "\nerr: " << r.err;
    }
    // Time away past the 32-bit range of seconds is within the bound.
    EXPECT_EQ(play("leave 3e9\n").status, 0);
}

} // namespace
} // namespace zq::app
