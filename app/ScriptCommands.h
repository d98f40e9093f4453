#pragma once

#include "platform/core/Ref.h"

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
class Engine;
class GameObject;
class Scene;
} // namespace zq

namespace zq::app {

// A failed expectation or a command the player could not have given; names the script line.
class ScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A failed `expect`: the game did not do what the script says (exit status 1; other script errors
// give 2).
class ExpectationFailed : public ScriptError
{
public:
    using ScriptError::ScriptError;
};

struct ScriptLine;
// "play.zqs:12: message", the form of every script error.
std::string scriptWhere(const ScriptLine& line, const std::string& message);
ScriptError scriptError(const ScriptLine& line, const std::string& message);
ExpectationFailed expectationFailed(const ScriptLine& line, const std::string& message);

// One line of a play script, split into words ("quoted words" keep their spaces).
struct ScriptLine
{
    std::string file;
    int number = 0;
    std::string text;
    std::vector<std::string> words; // words[0] is the command
    // How many words name the command: 2 for two-word commands such as "expect log", whose
    // arguments then start at words[2]. Set by the runner when it finds the command.
    size_t commandWords = 1;
};

// What a command can do with the running game.
class RunnerContext
{
public:
    virtual ~RunnerContext() = default;
    virtual Engine& engine() = 0;
    virtual std::ostream& out() = 0;
    // Runs frames, printing the logs as they grow.
    virtual void runFrames(int n) = 0;
    virtual void runSeconds(double s) = 0;
    // Runs frames until that much real time has passed in the game (time scale aside); a host
    // whose requests go out to the network keeps pace with the wall clock meanwhile.
    virtual void runRealSeconds(double s);
    // An object of the current scene by absolute path; a ScriptError when there is none.
    virtual GameObject& object(const ScriptLine& line, const std::string& path) = 0;
    // As object(), and also a ScriptError when the object is not active in the scene
    // (a player cannot act on what is not on the screen).
    virtual GameObject& visibleObject(const ScriptLine& line, const std::string& path) = 0;
    virtual bool verbose() const = 0;
    // Writes one transcript line stamped with the game time ("[   12.033] TAG  text"); every
    // line of a multi-line text gets the stamp.
    virtual void print(const std::string& tag, const std::string& text) { out() << tag << "  " << text << "\n"; }
    // Where the next `expect log` starts looking: just past the line the last one matched.
    size_t& logCursor() { return logCursor_; }
    // The buttons and fields the latest `look` numbered (number N at N - 1); unset before any.
    std::optional<std::vector<Ref<GameObject>>>& lookedControls() { return lookedControls_; }

private:
    size_t logCursor_ = 0;
    std::optional<std::vector<Ref<GameObject>>> lookedControls_;
};

// The object at a script's path ("/Canvas/Panel"), or null. Siblings of one name (copies of a
// template) are told apart by their place among them: "/List/Entry(Clone)#3/Label" goes through
// the third child named "Entry(Clone)".
GameObject* findScriptObject(const Scene& scene, const std::string& path);

// Checks the number of arguments (words after the command) against the usage; a ScriptError if wrong.
void requireArgs(const ScriptLine& line, size_t min, size_t max, const std::string& usage);
// Upper bounds of the time and count arguments, so that no line can play for ever or ask for
// more than a machine has. `help` and the README's command table state them.
constexpr double kMaxWaitSeconds = 86400; // wait, longpress: a day of game time
constexpr double kMaxSwipeSeconds = 60;   // swipe: one move a frame
constexpr double kMaxLeaveSeconds = 1e10; // leave: real time away, past the 32-bit range of seconds
constexpr int kMaxFrames = 10'000'000;    // wait N frames
// The bound as a script writes it: "86400", "1e+10".
std::string boundText(double bound);

// A number of seconds from 0 to max; a ScriptError naming the line otherwise.
double secondsArg(const ScriptLine& line, size_t index, double max = kMaxWaitSeconds);
// A whole number from 0 to max; a ScriptError naming the line otherwise.
int countArg(const ScriptLine& line, size_t index, int max = kMaxFrames);

// The command's argument i: the i-th word after the command's own words.
const std::string& arg(const ScriptLine& line, size_t i);
// A text in double quotes, as a script line writes it.
std::string inQuotes(const std::string& s);
// A player cannot act on an app that has quit: a ScriptError naming the line otherwise.
void requireRunning(RunnerContext& cx, const ScriptLine& line);
// Plays the seconds of a line; a script error met on the way (a click on a hidden button by an
// event, say) is reported at this line, and a failed expectation as it is.
void runSecondsOf(RunnerContext& cx, const ScriptLine& line, double seconds);

using CommandFn = std::function<void(RunnerContext&, const ScriptLine&)>;

struct CommandDesc
{
    std::string usage; // "click PATH"
    std::string help;  // one line for `help`
    CommandFn run;
};

// The script commands. A name may be two words ("expect text"): the runner looks for the first
// two words of a line before the first one alone. Each subsystem adds its own in app/<Subsystem>Commands.cpp, through an
// explicit add...Commands(ScriptCommands&) function called from registerScriptCommands.
class ScriptCommands
{
public:
    void add(const std::string& name, CommandDesc d);
    const CommandDesc* find(const std::string& name) const
    {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, CommandDesc>& all() const { return commands_; }

    // The heading under which `help` lists the commands added from now on.
    void setGroup(std::string heading) { group_ = std::move(heading); }
    struct Entry
    {
        std::string name;
        std::string group;
    };
    // Every command in the order it was first added, with its heading.
    const std::vector<Entry>& entries() const { return order_; }

private:
    std::map<std::string, CommandDesc> commands_;
    std::vector<Entry> order_;
    std::string group_;
};

// Every command of the runner (defined in app/ScriptCommands.cpp).
void registerScriptCommands(ScriptCommands& c);

} // namespace zq::app
