#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {
class Engine;
class GameObject;
} // namespace zq

namespace zq::app {

// A failed expectation or a command the player could not have given; names the script line.
class ScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One line of a play script, split into words ("quoted words" keep their spaces).
struct ScriptLine
{
    std::string file;
    int number = 0;
    std::string text;
    std::vector<std::string> words; // words[0] is the command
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
    // An object of the current scene by absolute path; a ScriptError when there is none.
    virtual GameObject& object(const ScriptLine& line, const std::string& path) = 0;
    // As object(), and also a ScriptError when the object is not active in the scene
    // (a player cannot act on what is not on the screen).
    virtual GameObject& visibleObject(const ScriptLine& line, const std::string& path) = 0;
    virtual bool verbose() const = 0;
};

using CommandFn = std::function<void(RunnerContext&, const ScriptLine&)>;

struct CommandDesc
{
    std::string usage; // "click PATH"
    std::string help;  // one line for `help`
    CommandFn run;
};

// The script commands. Each subsystem adds its own in app/<Subsystem>Commands.cpp, through an
// explicit add...Commands(ScriptCommands&) function called from registerScriptCommands.
class ScriptCommands
{
public:
    void add(const std::string& name, CommandDesc d) { commands_[name] = std::move(d); }
    const CommandDesc* find(const std::string& name) const
    {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, CommandDesc>& all() const { return commands_; }

private:
    std::map<std::string, CommandDesc> commands_;
};

// Every command of the runner (defined in app/ScriptCommands.cpp).
void registerScriptCommands(ScriptCommands& c);

} // namespace zq::app
