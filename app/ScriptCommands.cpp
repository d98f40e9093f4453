#include "app/ScriptCommands.h"

#include "app/ArCommands.h"
#include "app/CoreCommands.h"
#include "app/PrefCommands.h"
#include "app/RenderCommands.h"
#include "app/LookCommands.h"
#include "app/ServiceCommands.h"
#include "app/UiCommands.h"

#include <cmath>
#include <cstdlib>

namespace zq::app {

std::string scriptWhere(const ScriptLine& line, const std::string& message)
{
    std::string s = line.file;
    if (line.number > 0)
        s += ":" + std::to_string(line.number);
    return s + ": " + message;
}

ScriptError scriptError(const ScriptLine& line, const std::string& message)
{
    return ScriptError(scriptWhere(line, message));
}

ExpectationFailed expectationFailed(const ScriptLine& line, const std::string& message)
{
    return ExpectationFailed(scriptWhere(line, message));
}

void requireArgs(const ScriptLine& line, size_t min, size_t max, const std::string& usage)
{
    size_t n = line.words.size() > line.commandWords ? line.words.size() - line.commandWords : 0;
    if (n < min || n > max)
        throw scriptError(line, "usage: " + usage);
}

double secondsArg(const ScriptLine& line, size_t index)
{
    const std::string& w = line.words.at(index);
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (w.empty() || *end != '\0' || !std::isfinite(v) || v < 0)
        throw scriptError(line, "'" + w + "' is not a number of seconds");
    return v;
}

int countArg(const ScriptLine& line, size_t index)
{
    const std::string& w = line.words.at(index);
    char* end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || *end != '\0' || v < 0 || v > 1000000000)
        throw scriptError(line, "'" + w + "' is not a whole number");
    return static_cast<int>(v);
}

void ScriptCommands::add(const std::string& name, CommandDesc d)
{
    if (commands_.find(name) == commands_.end())
        order_.push_back({name, group_});
    commands_[name] = std::move(d);
}

void registerScriptCommands(ScriptCommands& c)
{
    c.setGroup("Looking around");
    addLookCommands(c);
    addRenderCommands(c);
    c.setGroup("Time, keys and focus");
    addCoreCommands(c);
    c.setGroup("On the screen");
    addUiCommands(c);
    c.setGroup("Camera and signs");
    addArCommands(c);
    c.setGroup("The phone");
    addServiceCommands(c);
    addPrefCommands(c);
}

} // namespace zq::app
