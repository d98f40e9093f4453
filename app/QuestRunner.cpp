/*
 * Plays a quest without a window and turns the outcome into an exit status. run() checks the
 * script's command names, builds the Host in setUp, plays one frame, and then goes on with script
 * lines, the prompt or a timed stretch. The waiting methods all step through oneFrame, which also
 * prints new on-screen messages by comparing the label with messageLines_. Commands get the runner
 * itself as their RunnerContext and report failure by throwing. The engine exists only once setUp
 * has finished, so nothing may call engine() before that.
 */
#include "app/QuestRunner.h"
#include <thread>
#include <chrono>

#include "app/CameraSource.h"
#include "app/InteractiveSession.h"
#include "app/LabelText.h"
#include "app/QuestLoading.h"
#include "app/ScriptParser.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenefiles/SceneManager.h"
#include "app/RenderCommands.h"
#include "platform/backends/curl/CurlModule.h"
#include "platform/backends/freetype/FreetypeRasteriser.h"
#include "platform/host/Host.h"
#include "platform/host/Modules.h"
#include "platform/services/LocationService.h"
#include "platform/services/ScriptedHttpBackend.h"
#include "game/GameTypes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>

namespace zq::app {

namespace {

// A final newline adds no extra entry and empty text gives no lines at all, while blank lines in
// the middle are kept.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

// The lines of next that are not already shown by prev: a log that grows keeps the old lines at
// its start, one that scrolls drops some from the start; either way the overlap is not repeated.
std::vector<std::string> newLines(const std::vector<std::string>& prev, const std::vector<std::string>& next)
{
    // Tries the longest overlap first, so as few lines as possible count as new. With prev a, b, c
    // and next b, c, d, k = 3 fails, k = 2 matches b, c, and only d is returned. Equal lists
    // return nothing.
    for (size_t k = std::min(prev.size(), next.size()); k > 0; --k)
        if (std::equal(prev.end() - static_cast<long>(k), prev.end(), next.begin()))
            return {next.begin() + static_cast<long>(k), next.end()};
    return next;
}

} // namespace

QuestRunner::QuestRunner(RunOptions options, std::istream& in, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), in_(in), out_(out), err_(err)
{
    registerScriptCommands(commands_);
}

// in_ is bound to the empty noInput_ stream, which is declared before it, so reading commands ends
// at once with an empty script.
QuestRunner::QuestRunner(RunOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), in_(noInput_), out_(out), err_(err)
{
    registerScriptCommands(commands_);
}

QuestRunner::~QuestRunner() = default;

Engine& QuestRunner::engine()
{
    return host_->engine();
}

void QuestRunner::printAt(double time, const std::string& tag, const std::string& text)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%9.3f] ", time);
    // Lines after the first are indented to the column where the text starts: for times that fit
    // the field the stamp takes 12 characters, then come 5 for the tag and 1 space, 18 in all. A
    // longer tag is not cut, so it pushes only the first line to the right.
    std::string pad(std::string(stamp).size() + 6, ' ');
    std::string head = tag;
    head.resize(std::max<size_t>(head.size(), 5), ' ');
    auto lines = splitLines(text);
    if (lines.empty())
        lines.emplace_back();
    out_ << stamp << head << ' ' << lines[0] << '\n';
    for (size_t i = 1; i < lines.size(); ++i)
        out_ << pad << lines[i] << '\n';
    out_.flush();
}

void QuestRunner::print(const std::string& tag, const std::string& text)
{
    printAt(host_ ? engine().time() : 0.0, tag, text);
}

void QuestRunner::pollMessages()
{
    // Without a label the remembered lines become empty, so a label that appears later is printed
    // in full. Blank lines are not printed but stay in messageLines_, because the overlap is
    // matched against the whole text.
    auto text = messageLogText(engine());
    auto lines = text ? splitLines(*text) : std::vector<std::string>{};
    for (const std::string& l : newLines(messageLines_, lines))
        if (!l.empty())
            print("msg", l);
    messageLines_ = std::move(lines);
}

void QuestRunner::oneFrame()
{
    // Messages are polled before the load failure is checked, so what this frame put on the screen
    // is still printed before the exception ends the run.
    engine().frame();
    pollMessages();
    // A scene that could not be loaded leaves the game nowhere to go on.
    if (auto* scenes = engine().findService<SceneManager>(); scenes && !scenes->loadFailure().empty())
        throw ContentError(scenes->loadFailure());
}

void QuestRunner::runFrames(int n)
{
    for (int i = 0; i < n && !engine().quitRequested(); ++i)
        oneFrame();
}

void QuestRunner::runSeconds(double s)
{
    // The small slack absorbs rounding in the summed frame times: at 30 fps a wait of 1 s should
    // end after 30 frames, not run a 31st because the clock reads a hair under the end.
    const double end = engine().time() + s - 1e-9;
    // With the time scale at 0 game time stands still; give up after ten minutes of real time.
    const long stallLimit = 600L * std::max(1, options_.fps);
    // Counts frames in a row without progress, and any advance of game time resets it. At 30 fps
    // the limit is 18000 frames; the max keeps it above zero for an fps of 0.
    long stalled = 0;
    while (engine().time() < end && !engine().quitRequested()) {
        double before = engine().time();
        oneFrame();
        stalled = engine().time() > before ? 0 : stalled + 1;
        if (stalled > stallLimit)
            throw ScriptError("game time has stopped (time scale 0) during a wait of " + std::to_string(s) +
                              " s");
    }
}

void QuestRunner::runRealSeconds(double s)
{
    // Online, the answers come from the network on the wall clock: each frame waits for its share
    // of it, so that a request has had that long when the wait ends.
    const auto start = std::chrono::steady_clock::now();
    const double from = engine().realtimeSinceStartup();
    const double end = from + s - 1e-9;
    // The sleep target is measured from the start of the wait, not from the last frame, so the
    // time spent on a frame is not added on top and errors do not pile up. Offline there is no
    // sleep and the frames run as fast as they can.
    while (engine().realtimeSinceStartup() < end && !engine().quitRequested()) {
        oneFrame();
        if (options_.online)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(engine().realtimeSinceStartup() - from)));
    }
}

GameObject& QuestRunner::object(const ScriptLine& line, const std::string& path)
{
    if (path.empty() || path[0] != '/')
        throw scriptError(line, "'" + path + "' is not an object path (they start with /)");
    GameObject* g = findScriptObject(engine().scene(), path);
    if (!g)
        throw scriptError(line, "there is no object " + path);
    return *g;
}

GameObject& QuestRunner::visibleObject(const ScriptLine& line, const std::string& path)
{
    GameObject& g = object(line, path);
    if (!g.activeInHierarchy())
        throw scriptError(line, path + " is not on the screen (it is hidden)");
    return g;
}

void QuestRunner::setUp()
{
    HostDef def;
    def.fps = options_.fps;
    def.seed = options_.seed;
    // Uses the line's own time and printAt, as log lines can arrive while the Host is still being
    // constructed and host_ is null.
    def.logSink = [this](const LogLine& l) {
        printAt(l.time, "log", std::string(logLevelName(l.level)) + ": " + l.text);
    };
    def.registerTypes = registerGameTypes;
    if (options_.online) {
        const CurlModule& curl = module<CurlModule>("--online");
        def.http = [&curl] { return curl.makeHttp(); };
    }
    if (options_.caFile)
        def.caFile = options_.caFile->string();
    if (options_.location) {
        // Plain copies: clang 14 cannot capture structured bindings.
        const auto lat = options_.location->first, lon = options_.location->second;
        def.location = [lat, lon] {
            auto scripted = std::make_unique<ScriptedLocationBackend>();
            scripted->setFix(lat, lon);
            return std::unique_ptr<LocationBackend>(std::move(scripted));
        };
    }
    // Draws only when a command or the game asks for a picture.
    def.renderer = [] { return makeFreetypeRasteriser(); };
    def.dataFolder = options_.dataDir;
    def.lockPreferences = true;
    if (options_.camera)
        useCameraSource(def, *options_.camera, options_.lens);
    def.content = [this](Engine& e) {
        OpenedQuest quest =
            options_.open ? options_.open(e, options_.questDir) : openQuest(e, options_.questDir);
        if (quest.id.empty())
            quest.id = options_.questDir.filename().string();
        return quest;
    };
    host_ = std::make_unique<Host>(std::move(def));
}

std::optional<std::pair<float, float>> parseLocation(const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    float lat = 0, lon = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r1 = std::from_chars(b, b + comma, lat);
    auto r2 = std::from_chars(b + comma + 1, e, lon);
    // Both numbers must use up their whole part, so "55.75, 37.61" fails on the space and "1,2,3"
    // on the second comma. from_chars accepts "nan", which would pass both range comparisons,
    // hence the isfinite tests.
    if (r1.ec != std::errc() || r1.ptr != b + comma || r2.ec != std::errc() || r2.ptr != e || !std::isfinite(lat) ||
        !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
        return std::nullopt;
    return std::make_pair(lat, lon);
}

const CommandDesc* QuestRunner::findCommand(ScriptLine& l) const
{
    if (l.words.empty())
        return nullptr;
    // Two words are tried before one, so "expect pixel 3 4" finds "expect pixel" with commandWords
    // 2, while "shot a.png" falls back to "shot" with 1. Commands count their arguments from
    // commandWords, which is why the line is changed here.
    if (l.words.size() >= 2)
        if (const CommandDesc* cmd = commands_.find(l.words[0] + " " + l.words[1])) {
            l.commandWords = 2;
            return cmd;
        }
    l.commandWords = 1;
    return commands_.find(l.words[0]);
}

void QuestRunner::checkCommands(const std::vector<ScriptLine>& lines) const
{
    // Each line is copied because findCommand writes to it. Only names are checked; wrong
    // arguments show up when the line is run.
    for (ScriptLine l : lines)
        if (!findCommand(l))
            throw scriptError(l, "unknown command '" + l.words[0] + "' (help lists them)");
}

// The commands that a finger does on the screen.
bool QuestRunner::isTouch(const ScriptLine& l)
{
    static const std::set<std::string> touches{"click", "longpress", "type", "submit", "tap", "touch", "swipe", "tap-tile", "finger down"};
    std::string name = l.words[0];
    // Rebuilds the name from commandWords, so findCommand must have set it: "finger down" matches
    // only as a two-word command.
    for (std::size_t i = 1; i < l.commandWords && i < l.words.size(); ++i)
        name += " " + l.words[i];
    return touches.contains(name);
}

void QuestRunner::runLine(const ScriptLine& line)
{
    ScriptLine l = line;
    const CommandDesc* cmd = findCommand(l);
    if (!cmd)
        throw scriptError(l, "unknown command '" + (l.words.empty() ? std::string() : l.words[0]) +
                                 "' (help lists them)");
    if (options_.beforeTouch && isTouch(l))
        options_.beforeTouch(engine(), l);
    cmd->run(*this, l);
    // Reached only when the command did not throw. The callback comes before the picture is
    // written, so anything it changes on the screen can show in the shot.
    if (options_.onLook && cmd == commands_.find("look"))
        options_.onLook(engine(), l);
    if (options_.shotsDir && cmd == commands_.find("look")) {
        char name[32];
        std::snprintf(name, sizeof name, "look-%04d.png", ++shotsWritten_);
        std::error_code ec;
        std::filesystem::create_directories(*options_.shotsDir, ec);
        writeShot(engine(), *options_.shotsDir / name);
    }
}

void QuestRunner::runScript(const std::vector<ScriptLine>& script)
{
    for (const ScriptLine& line : script) {
        if (verbose())
            print(">", line.text.substr(line.text.find_first_not_of(" \t")));
        runLine(line);
    }
}

int QuestRunner::run()
{
    try {
        std::vector<ScriptLine> script;
        // Unknown commands are found before anything is played.
        if (options_.script) {
            script = ScriptParser::parseFile(*options_.script);
            checkCommands(script);
        }
        setUp();
        // A script file or a number of seconds each rules out reading commands from the input.
        const bool fromInput = !options_.script && !options_.seconds;
        if (fromInput && !options_.interactive) {
            // Read once the content has loaded, so that a quest that cannot load says so at once.
            std::ostringstream text;
            // Empty input sets the fail bit on text, but str() still returns an empty string,
            // which parses as a script without commands.
            text << in_.rdbuf();
            script = ScriptParser::parse(text.str(), "stdin");
            checkCommands(script);
        }
        oneFrame(); // the first frame: start hooks run, the scene is on the screen
        // A script wins when seconds are given too. The last branch plays both a script file and
        // one read from the input.
        if (options_.seconds && !options_.script)
            runSeconds(*options_.seconds);
        else if (fromInput && options_.interactive)
            InteractiveSession(*this, in_, out_, err_).run();
        else
            runScript(script);
        engine().shutdown();
        return 0;
    } catch (const ExpectationFailed& e) {
        // ExpectationFailed is a kind of ScriptError, so it has to be caught first or a failed
        // expectation would end with status 2 instead of 1.
        err_ << e.what() << "\n";
        return 1;
    } catch (const ScriptError& e) {
        err_ << e.what() << "\n";
        return 2;
    } catch (const ContentError& e) {
        err_ << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err_ << "error: " << e.what() << "\n";
        return 2;
    }
}

} // namespace zq::app
