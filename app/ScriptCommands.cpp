/*
 * Turns script words into checked values and error messages, and builds the table of commands. A
 * command handler first checks its word count with requireArgs, then reads words through arg,
 * secondsArg or countArg, and throws an error built by scriptError or expectationFailed, which
 * puts the script position in front of the message. registerScriptCommands fills the table one
 * subsystem at a time, setting the help heading before the commands that belong under it.
 */
#include "app/ScriptCommands.h"

#include "platform/scene/Engine.h"

#include "app/ArCommands.h"
#include "app/CoreCommands.h"
#include "app/LocationCommands.h"
#include "app/PrefCommands.h"
#include "app/RenderCommands.h"
#include "app/LookCommands.h"
#include "app/PuzzleCommands.h"
#include "app/ServiceCommands.h"
#include "app/UiCommands.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zq::app {

void RunnerContext::runRealSeconds(double s)
{
    // The 1e-9 absorbs rounding in the summed frame times: sixty frames of 1/60 s may add up to a
    // hair under 1 s, and without the slack a 61st frame would run. With s = 0 no frame runs at
    // all. The clock is read between frames, so the wait can overshoot by part of a frame, and a
    // quit ends it early.
    const double end = engine().realtimeSinceStartup() + s - 1e-9;
    while (engine().realtimeSinceStartup() < end && !engine().quitRequested())
        runFrames(1);
}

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

GameObject* findScriptObject(const Scene& scene, const std::string& path)
{
    if (!path.starts_with("/"))
        return nullptr;
    // Only paths with a '#' need the walk below, which counts siblings.
    if (path.find('#') == std::string::npos)
        return scene.findPath(path);
    GameObject* at = nullptr;
    size_t from = 1;
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            slash = path.size();
        std::string name = path.substr(from, slash - from);
        int nth = 1;
        // The last '#' splits the name, so "Entry(Clone)#3" becomes the name "Entry(Clone)" and
        // nth = 3. A suffix that is not a whole number of at least 1, as in "Tab#", "Tab#x" or
        // "Tab#0", stays part of the name and nth stays 1.
        if (const size_t hash = name.rfind('#'); hash != std::string::npos) {
            char* end = nullptr;
            const long n = std::strtol(name.c_str() + hash + 1, &end, 10);
            if (*end == '\0' && hash + 1 < name.size() && n >= 1) {
                nth = static_cast<int>(n);
                name.resize(hash);
            }
        }
        GameObject* next = nullptr;
        int seen = 0;
        // Counts only siblings whose name matches, so #3 is the third of that name and not the
        // third child.
        auto consider = [&](GameObject* g) {
            if (!next && g->name() == name && ++seen == nth)
                next = g;
        };
        if (!at) {
            for (const auto& r : scene.roots())
                consider(r.get());
        } else {
            for (const auto& c : at->children())
                consider(c.get());
        }
        if (!next)
            return nullptr;
        at = next;
        // For the last piece slash equals path.size(), so from ends up past it and the loop stops.
        from = slash + 1;
    }
    return at;
}

void requireArgs(const ScriptLine& line, size_t min, size_t max, const std::string& usage)
{
    // The sizes are unsigned; without the comparison a line shorter than its command would wrap
    // round to a huge count.
    size_t n = line.words.size() > line.commandWords ? line.words.size() - line.commandWords : 0;
    if (n < min || n > max)
        throw scriptError(line, "usage: " + usage);
}

std::string boundText(double bound)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", bound);
    return buf;
}

// Here and in countArg, index counts from the start of the line, command words included, unlike
// the index of arg(). The argument after PATH in a one-word command is therefore commandWords + 1.
double secondsArg(const ScriptLine& line, size_t index, double max)
{
    const std::string& w = line.words.at(index);
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // An empty word also leaves end at the terminator, so it needs its own test. strtod accepts
    // "inf" and "nan", which isfinite turns away.
    if (w.empty() || *end != '\0' || !std::isfinite(v) || v < 0)
        throw scriptError(line, "'" + w + "' is not a number of seconds");
    if (v > max)
        throw scriptError(line, "'" + w + "' seconds is more than this command takes (at most " + boundText(max) +
                                    ")");
    return v;
}

int countArg(const ScriptLine& line, size_t index, int max)
{
    const std::string& w = line.words.at(index);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number. Twenty nines saturate and set ERANGE, which gives the "more than"
    // message.
    errno = 0;
    long long v = std::strtoll(w.c_str(), &end, 10);
    if (w.empty() || *end != '\0' || v < 0)
        throw scriptError(line, "'" + w + "' is not a whole number");
    if (errno == ERANGE || v > max)
        throw scriptError(line, "'" + w + "' is more than this command takes (at most " + std::to_string(max) + ")");
    return static_cast<int>(v);
}

// Throws std::out_of_range when the word is absent, so call requireArgs first.
const std::string& arg(const ScriptLine& line, size_t i) { return line.words.at(line.commandWords + i); }

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

void requireRunning(RunnerContext& cx, const ScriptLine& line)
{
    if (cx.engine().quitRequested())
        throw scriptError(line, "the app has quit");
}

void runSecondsOf(RunnerContext& cx, const ScriptLine& line, double seconds)
{
    // ExpectationFailed derives from ScriptError, so its handler must come first; otherwise a
    // failed expectation would be rethrown as a plain script error and lose its own exit status. A
    // wrapped error keeps its own text after this line's position.
    try {
        cx.runSeconds(seconds);
    } catch (const ExpectationFailed&) {
        throw;
    } catch (const ScriptError& e) {
        throw scriptError(line, e.what());
    }
}

void ScriptCommands::add(const std::string& name, CommandDesc d)
{
    // Adding a name again replaces its description but keeps its first place and heading, so help
    // lists it once.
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
    addPuzzleCommands(c);
    c.setGroup("Camera and signs");
    addArCommands(c);
    c.setGroup("The phone");
    addServiceCommands(c);
    addPrefCommands(c);
    addLocationCommands(c);
}

} // namespace zq::app
