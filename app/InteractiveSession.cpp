#include "app/InteractiveSession.h"

#include "app/QuestRunner.h"
#include "app/ScriptParser.h"
#include "platform/engine/Engine.h"

#include <istream>
#include <ostream>

namespace zq::app {

namespace {

// What the errors of a line typed at the prompt start with; a person knows which line it was.
const char* const kSource = "input";

} // namespace

InteractiveSession::InteractiveSession(QuestRunner& runner, std::istream& in, std::ostream& out,
                                       std::ostream& err)
    : runner_(runner), in_(in), out_(out), err_(err)
{
}

void InteractiveSession::run()
{
    out_ << "Type look to see the screen, help for the commands, quit to stop.\n";
    std::string text;
    while (!runner_.engine().quitRequested()) {
        out_ << "> " << std::flush;
        if (!std::getline(in_, text)) {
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
    try {
        runner_.runLine(line);
    } catch (const ExpectationFailed& e) {
        err_ << "expect failed: " << message(e.what()) << "\n";
        ++errors_;
    } catch (const ScriptError& e) {
        err_ << "error: " << message(e.what()) << "\n";
        ++errors_;
    }
    err_.flush();
    return true;
}

} // namespace zq::app
