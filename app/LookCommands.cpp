#include "app/LookCommands.h"

#include "app/SceneDescription.h"
#include "app/ScriptCommands.h"

#include <algorithm>
#include <ostream>

namespace zq::app {

namespace {

// Usages longer than this put their help on the next line.
constexpr size_t kUsageColumn = 32;

std::string helpText(const ScriptCommands& commands)
{
    // Headings in the order their first command was added; every `expect` goes under one heading
    // of its own, whichever subsystem added it.
    const std::string checks = "Checks (a failed one is reported)";
    std::vector<std::string> headings;
    for (const auto& e : commands.entries()) {
        std::string h = e.name.starts_with("expect ") ? checks : e.group.empty() ? "Other" : e.group;
        if (std::find(headings.begin(), headings.end(), h) == headings.end())
            headings.push_back(h);
    }
    if (auto it = std::find(headings.begin(), headings.end(), checks); it != headings.end())
        std::rotate(it, it + 1, headings.end());

    std::string out = "Commands, one a line, as in a play script (\"double quotes\" make one word).\n"
                      "The game stands still between commands: game time moves only through wait\n"
                      "and the commands that act (each of those plays the frame that delivers it).\n";
    for (const std::string& h : headings) {
        out += "\n" + h + "\n";
        for (const auto& e : commands.entries()) {
            std::string eh = e.name.starts_with("expect ") ? checks : e.group.empty() ? "Other" : e.group;
            if (eh != h)
                continue;
            const CommandDesc* d = commands.find(e.name);
            std::string line = "  " + d->usage;
            if (d->usage.size() >= kUsageColumn)
                line += "\n" + std::string(kUsageColumn + 4, ' ');
            else
                line += std::string(kUsageColumn + 2 - d->usage.size(), ' ');
            out += line + d->help + "\n";
        }
    }
    out += "\nAt the prompt, quit or exit (or the end of input, Ctrl-D) ends the run.\n";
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
                       cx.print("look", SceneDescription(cx.engine()).text());
                   }});
    // The table outlives the commands it holds, so help can read it when it runs.
    const ScriptCommands* table = &c;
    c.add("help", {"help", "lists the commands", [table](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 0, 0, "help");
                       cx.out() << helpText(*table);
                       cx.out().flush();
                   }});
}

} // namespace zq::app
