#include "app/InteractiveSession.h"

#include "app/ControlLookup.h"
#include "app/QuestRunner.h"
#include "app/SceneDescription.h"
#include "app/ScreenChanges.h"
#include "app/ScriptParser.h"
#include "platform/scene/Engine.h"

#include <array>
#include <csignal>
#include <istream>
#include <ostream>

#include <signal.h>

namespace zq::app {

namespace {

// What the errors of a line typed at the prompt start with; a person knows which line it was.
const char* const kSource = "input";

volatile std::sig_atomic_t interrupted = 0;

// Commands that only read or check the screen; after any other what changed is printed.
bool onlyReads(const ScriptLine& line)
{
    const std::string& c = line.words[0];
    return c == "look" || c == "help" || c == "dump" || c == "shot" || c == "expect";
}

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

// While the prompt is up, Ctrl-C (or the terminal closing) ends the session like Ctrl-D instead
// of killing the process, so that the runner still removes its temporary data folder. The read
// it interrupts fails (no restart), which ends the loop; a command that is running finishes first.
class InterruptGuard
{
public:
    InterruptGuard()
    {
        interrupted = 0;
        struct sigaction sa = {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        for (size_t i = 0; i < kSignals.size(); ++i)
            installed_[i] = sigaction(kSignals[i], &sa, &previous_[i]) == 0;
    }
    ~InterruptGuard()
    {
        for (size_t i = 0; i < kSignals.size(); ++i)
            if (installed_[i])
                sigaction(kSignals[i], &previous_[i], nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    static constexpr std::array<int, 2> kSignals{SIGINT, SIGHUP};
    std::array<struct sigaction, 2> previous_ = {};
    std::array<bool, 2> installed_ = {};
};

} // namespace

InteractiveSession::InteractiveSession(QuestRunner& runner, std::istream& in, std::ostream& out,
                                       std::ostream& err)
    : runner_(runner), in_(in), out_(out), err_(err)
{
}

void InteractiveSession::run()
{
    out_ << "Type look to see the screen, help for the commands, quit to stop.\n";
    InterruptGuard guard;
    std::string text;
    while (!runner_.engine().quitRequested()) {
        out_ << "> " << std::flush;
        if (interrupted || !std::getline(in_, text) || interrupted) {
            out_ << "\n"; // the shell's prompt starts on a line of its own after Ctrl-D
            return;
        }
        if (!handle(text))
            return;
    }
    out_ << "The game has quit.\n";
}

bool InteractiveSession::handle(const std::string& text)
{
    ++lineNumber_;
    std::vector<ScriptLine> lines;
    try {
        lines = ScriptParser::parse(text, kSource);
    } catch (const ScriptError& e) {
        // The parser numbers the one line it was given 1.
        std::string what = e.what(), where = std::string(kSource) + ":1: ";
        err_ << "error: " << (what.starts_with(where) ? what.substr(where.size()) : what) << "\n";
        ++errors_;
        return true;
    }
    if (lines.empty())
        return true;
    ScriptLine& line = lines[0];
    line.number = lineNumber_;
    if (line.words.size() == 1 && (line.words[0] == "quit" || line.words[0] == "exit"))
        return false;
    std::string where = scriptWhere(line, "");
    auto message = [&](const std::string& what) {
        return what.starts_with(where) ? what.substr(where.size()) : what;
    };
    const bool acts = !onlyReads(line);
    const std::string before = acts ? SceneDescription(runner_.engine()).text() : std::string();
    bool ran = false;
    try {
        runner_.runLine(line);
        ran = true;
    } catch (const ExpectationFailed& e) {
        err_ << "expect failed: " << message(e.what()) << "\n";
        ++errors_;
    } catch (const ScriptError& e) {
        err_ << "error: " << message(e.what()) << "\n";
        ++errors_;
    }
    err_.flush();
    if (acts && !runner_.engine().quitRequested()) {
        // What the action changed, so that the player need not look again; the numbers given
        // are the ones click takes from now on.
        SceneDescription now(runner_.engine());
        const std::string changes = screenChanges(before, now.text());
        if (!changes.empty())
            out_ << "Changed on the screen:\n" << changes;
        else if (ran)
            out_ << "Nothing changed on the screen.\n";
        rememberLook(runner_, now);
        out_.flush();
    }
    return true;
}

} // namespace zq::app
