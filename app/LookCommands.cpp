#include "app/LookCommands.h"

#include "app/EffectsDescription.h"
#include "app/SceneDescription.h"
#include "app/ControlLookup.h"
#include "app/ScriptCommands.h"

#include <algorithm>
#include <ostream>

namespace zq::app {

namespace {

// Usages longer than this put their help on the next line.
constexpr size_t kUsageColumn = 30;
// Help lines are broken at spaces to fit a terminal this wide.
constexpr size_t kWidth = 79;

// text broken at spaces into lines of at most width characters (the help texts are plain ASCII),
// every line after the first indented by indent.
std::string wrapped(const std::string& text, size_t firstColumn, size_t indent)
{
    std::string out;
    size_t column = firstColumn, i = 0;
    while (i < text.size()) {
        size_t end = std::min(text.find(' ', i), text.size());
        std::string word = text.substr(i, end - i);
        if (column > indent && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (i > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        i = end + 1;
    }
    return out;
}

std::string helpText(const ScriptCommands& commands)
{
    // Headings in the order their first command was added; every `expect` goes under one heading
    // of its own, whichever subsystem added it.
    const std::string checks = "Checks (a failed one is reported)";
    auto heading = [&](const ScriptCommands::Entry& e) {
        return e.name.starts_with("expect ") ? checks : e.group.empty() ? std::string("Other") : e.group;
    };
    std::vector<std::string> headings;
    for (const auto& e : commands.entries())
        if (std::string h = heading(e); std::find(headings.begin(), headings.end(), h) == headings.end())
            headings.push_back(h);
    if (auto it = std::find(headings.begin(), headings.end(), checks); it != headings.end())
        std::rotate(it, it + 1, headings.end());

    std::string out = "Commands, one a line, as in a play script (\"double quotes\" make one word).\n"
                      "The game stands still between commands: game time moves only through wait\n"
                      "and the commands that act (each of those plays the frame that delivers it).\n"
                      "look numbers the buttons and fields, the topmost panel's first: click, type\n"
                      "and longpress take the number, the label shown or the path, and press where a\n"
                      "finger would. At the prompt each action prints what it changed on the screen.\n"
                      "help COMMAND explains one command.\n";
    // The help texts start in one column, past the longest usage that fits before it.
    size_t column = 0;
    for (const auto& [name, d] : commands.all())
        if (d.usage.size() <= kUsageColumn)
            column = std::max(column, d.usage.size());
    column += 4;
    for (const std::string& h : headings) {
        out += "\n" + h + "\n";
        for (const auto& e : commands.entries()) {
            if (heading(e) != h)
                continue;
            const CommandDesc* d = commands.find(e.name);
            std::string line = "  " + d->usage;
            if (line.size() + 2 > column)
                line += "\n" + std::string(column, ' ');
            else
                line += std::string(column - line.size(), ' ');
            out += line + wrapped(d->help, column, column) + "\n";
        }
    }
    out += "\nAt the prompt, quit or exit (or the end of input, Ctrl-D) ends the run.\n";
    return out;
}

// One command's usage and its help, for `help COMMAND` ("help expect text" for a two-word one).
std::string commandHelp(const ScriptCommands& commands, const ScriptLine& l)
{
    std::string name;
    for (size_t i = l.commandWords; i < l.words.size(); ++i)
        name += (name.empty() ? "" : " ") + l.words[i];
    const CommandDesc* d = commands.find(name);
    if (!d && l.words.size() == l.commandWords + 1 && name != "expect")
        throw scriptError(l, "no command '" + name + "' (help lists them)");
    if (!d) {
        // "help expect": every check.
        std::string out;
        for (const auto& e : commands.entries())
            if (e.name.starts_with(name + " "))
                out += "  " + commands.find(e.name)->usage + "\n";
        if (out.empty())
            throw scriptError(l, "no command '" + name + "' (help lists them)");
        return "The checks of " + name + ":\n" + out + "help " + name + " NAME explains one.\n";
    }
    std::string out = "usage: " + d->usage + "\n  " + wrapped(d->help, 2, 2) + "\n";
    if (name == "click" || name == "longpress" || name == "type")
        out += "  At the prompt the numbers are those of the latest look or, after an action, of\n"
               "  what it printed as changed; a button another object covers gets no number.\n";
    return out;
}

} // namespace

void addLookCommands(ScriptCommands& c)
{
    c.add("look", {"look",
                   "what is on the screen now, in words: panels, buttons and fields with their paths, "
                   "countdowns, goals, camera and signs",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 0, 0, "look");
                       SceneDescription screen(cx.engine());
                       cx.print("look", screen.text() + describeSoundAndEffects(cx.engine()));
                       rememberLook(cx, screen);
                   }});
    // The table outlives the commands it holds, so help can read it when it runs.
    const ScriptCommands* table = &c;
    c.add("help", {"help [COMMAND]", "lists the commands; with a command's name, explains that one",
                   [table](RunnerContext& cx, const ScriptLine& l) {
                       if (l.words.size() == l.commandWords) {
                           cx.out() << helpText(*table);
                       } else {
                           cx.out() << commandHelp(*table, l);
                       }
                       cx.out().flush();
                   }});
}

} // namespace zq::app
