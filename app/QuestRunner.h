#pragma once

#include "app/QuestLoading.h"
#include "app/ScriptCommands.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
class Engine;
class Host;
} // namespace zq

namespace zq::app {

struct RunOptions
{
    std::filesystem::path questDir;
    std::optional<std::filesystem::path> script;
    int fps = 30;
    uint64_t seed = 1;
    // Where the preferences file goes; a fresh temporary folder, removed afterwards, when unset,
    // so that a headless run never depends on an earlier one.
    std::optional<std::filesystem::path> dataDir;
    bool verbose = false;
    // --camera: a picture folder, a video file or a video device the recogniser watches; without
    // one the camera is scripted (show, hide).
    std::optional<std::string> camera;
    // --lens: a lens file (zandor calibrate) for that camera.
    std::optional<std::filesystem::path> lens;
    // Where a PNG of the screen is written at every `look` (look-0001.png, ...); none when unset.
    std::optional<std::filesystem::path> shotsDir;
    // Without a script: how much game time to play before stopping, unless the game quits first.
    // Unset, the commands come from the runner's input instead.
    std::optional<double> seconds;
    // Without a script or seconds: a person types the commands at a prompt (see InteractiveSession);
    // otherwise the input is read to its end and played as a script named "stdin".
    bool interactive = false;
    // A GPS fix the phone has from the start (latitude, longitude); without one the script gives it.
    std::optional<std::pair<float, float>> location;
    // Web requests go out through libcurl instead of the scripted network (which has none).
    bool online = false;
    // --ca-file: servers are verified against this CA file (before the quest's "caFile" setting).
    std::optional<std::filesystem::path> caFile;
    // Called after every `look` with the engine and the script line (the layout check draws and
    // checks the screen there).
    std::function<void(Engine&, const ScriptLine&)> onLook;
    // Called before every command that a finger does (a click, tap, long press, swipe, typing into
    // a field, a tile's tap), with the screen the player acts on.
    std::function<void(Engine&, const ScriptLine&)> beforeTouch;
    // How the quest is opened (openQuest unless set; tests build scenes in code instead).
    std::function<OpenedQuest(Engine&, const std::filesystem::path&)> open;
};

// Plays a quest headless: a fixed-step clock, the seeded random source, the first scene of the
// quest, then the script's commands (from the file, or from the input: a script piped in, or a
// person at the prompt), or a stretch of plain frames. Prints the transcript: the
// debug log and the on-screen message log as they grow, each line stamped with game time, and
// what `dump` shows.
//
// The message log is the text of the label on the active scene object named "info". It is read
// after every frame; the lines it gained are printed.
//
// Exit status of run(): 0 when everything held, 1 for a failed expectation, 2 for a script error
// or content that cannot be loaded. At the prompt an error is printed and the session goes on.
// "55.75,37.61": a latitude within +-90 and a longitude within +-180; nothing otherwise.
std::optional<std::pair<float, float>> parseLocation(const std::string& text);

class QuestRunner : public RunnerContext
{
public:
    // Commands that are not in a script file come from in.
    QuestRunner(RunOptions options, std::istream& in, std::ostream& out, std::ostream& err);
    // With no input: without a script or seconds only the first frame is played.
    QuestRunner(RunOptions options, std::ostream& out, std::ostream& err);
    ~QuestRunner() override;

    int run();

    // Runs one parsed line: its command, found by its first two words before its first one
    // alone. A ScriptError (ExpectationFailed for an expectation) when it fails.
    void runLine(const ScriptLine& line);

    // RunnerContext
    Engine& engine() override;
    std::ostream& out() override { return out_; }
    void runFrames(int n) override;
    void runSeconds(double s) override;
    void runRealSeconds(double s) override;
    GameObject& object(const ScriptLine& line, const std::string& path) override;
    GameObject& visibleObject(const ScriptLine& line, const std::string& path) override;
    bool verbose() const override { return options_.verbose; }
    void print(const std::string& tag, const std::string& text) override;

private:
    void printAt(double time, const std::string& tag, const std::string& text);
    void oneFrame();
    void pollMessages();
    void setUp();
    void runScript(const std::vector<ScriptLine>& lines);
    const CommandDesc* findCommand(ScriptLine& line) const;
    // Whether the line's command (found by findCommand) is one a finger does.
    static bool isTouch(const ScriptLine& line);
    // A ScriptError for the first line whose command is unknown, before anything is played.
    void checkCommands(const std::vector<ScriptLine>& lines) const;

    RunOptions options_;
    std::istringstream noInput_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptCommands commands_;
    std::unique_ptr<Host> host_;
    std::vector<std::string> messageLines_;
    int shotsWritten_ = 0;
};

} // namespace zq::app
