#include "ArFixture.h"

#include "app/ArCommands.h"
#include "app/ScriptCommands.h"
#include "platform/ar/DataSet.h"

#include <sstream>

namespace zq::test {
namespace {

using app::ExpectationFailed;
using app::ScriptError;

// Both object lookups throw, so an AR command that reached for a scene object would fail its test.
// The engine is held by reference and must outlive the runner.
class FakeRunner : public app::RunnerContext
{
public:
    explicit FakeRunner(Engine& e) : engine_(e) {}
    Engine& engine() override { return engine_; }
    std::ostream& out() override { return out_; }
    void runFrames(int n) override { engine_.frames(n); }
    void runSeconds(double s) override { engine_.runFor(s); }
    GameObject& object(const app::ScriptLine&, const std::string&) override { throw ScriptError("unused"); }
    GameObject& visibleObject(const app::ScriptLine&, const std::string&) override
    {
        throw ScriptError("unused");
    }
    bool verbose() const override { return true; }
    std::string printed() const { return out_.str(); }

private:
    Engine& engine_;
    std::ostringstream out_;
};

class ArCommandsTest : public ArFixture
{
protected:
    ArCommandsTest() : runner(engine)
    {
        app::addArCommands(commands);
        // The first frame starts the session and with it the camera, which "expect camera running"
        // relies on.
        engine.frame();
        dataSetWith({"Sign"});
    }

    // Runs one line the way the runner does: a two-word command first, then a one-word one.
    void run(const std::string& text)
    {
        app::ScriptLine l{"play.zqs", 7, text, {}};
        std::istringstream in(text);
        for (std::string w; in >> w;)
            l.words.push_back(w);
        const app::CommandDesc* cmd = nullptr;
        // "show Sign" is first looked up whole, is not found, and falls back to "show";
        // commandWords is set to 2 just for a two-word hit such as "expect camera".
        if (l.words.size() >= 2 && (cmd = commands.find(l.words[0] + " " + l.words[1])))
            l.commandWords = 2;
        else
            cmd = commands.find(l.words[0]);
        // Leaves run() before the null command is called; the calling test itself goes on.
        ASSERT_NE(cmd, nullptr) << text;
        cmd->run(runner, l);
    }

    app::ScriptCommands commands;
    FakeRunner runner;
};

TEST_F(ArCommandsTest, ShowAndHideDriveTheTracker)
{
    run("expect camera running");
    run("show Sign");
    run("expect tracked Sign");
    run("hide Sign");
    EXPECT_THROW(run("expect tracked Sign"), ExpectationFailed);
    run("status Sign 4");
    run("expect tracked Sign");
    run("status Sign 1");
    EXPECT_THROW(run("expect tracked Sign"), ExpectationFailed);
    EXPECT_NE(runner.printed().find("sign Sign in view"), std::string::npos);
}

TEST_F(ArCommandsTest, CameraAndTorchExpectations)
{
    ar.camera.stop();
    run("expect camera stopped");
    EXPECT_THROW(run("expect camera running"), ExpectationFailed);
    run("expect torch off");
    ar.camera.setFlashTorchMode(true);
    run("expect torch on");
    EXPECT_THROW(run("expect torch off"), ExpectationFailed);
}

TEST_F(ArCommandsTest, MistakesAreScriptErrorsNamingTheLine)
{
    struct Case
    {
        const char* line;
        const char* message;
    };
    for (const Case& c :
         {Case{"show Sgn", "play.zqs:7: no image target named \"Sgn\""},
          Case{"show Sgn", "the game looks for the sign Sign now"},
          Case{"status Sgn 3", "no image target named \"Sgn\""},
          Case{"status Sign 5", "'5' is not a tracking status"}, Case{"status Sign", "usage: status SIGN N"},
          Case{"expect camera on", "usage: expect camera running|stopped"},
          Case{"expect torch", "usage: expect torch on|off"}}) {
        // ExpectationFailed is caught first, so it is reported as the wrong kind however the two
        // types are related.
        try {
            run(c.line);
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const ExpectationFailed& e) {
            ADD_FAILURE() << c.line << " is not a failed expectation: " << e.what();
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The refused lines must not have put the misspelt sign in view.
    EXPECT_FALSE(ar.recogniser.inView("Sgn"));
}

TEST(ArCommandsWithoutAr, SayThereIsNoCamera)
{
    Engine engine;
    engine.log().setSink(nullptr);
    app::ScriptCommands commands;
    app::addArCommands(commands);
    FakeRunner runner(engine);
    // Built by hand because run() belongs to the fixture, whose engine has AR installed.
    app::ScriptLine l{"play.zqs", 1, "expect camera running", {"expect", "camera", "running"}, 2};
    EXPECT_THROW(commands.find("expect camera")->run(runner, l), ScriptError);
}

} // namespace
} // namespace zq::test
