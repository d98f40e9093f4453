#pragma once

#include <iosfwd>
#include <string>

namespace zq::app {

class QuestRunner;

// A person playing at the prompt: reads one line at a time, parses it as a script line and runs it
// on the runner. A failed expectation or a bad command prints its message and the game goes on.
// The game stands still while the prompt waits: game time moves only through the commands.
//
// Ends at "quit" or "exit", at the end of the input (Ctrl-D), at Ctrl-C, or when the game quits.
class InteractiveSession
{
public:
    InteractiveSession(QuestRunner& runner, std::istream& in, std::ostream& out, std::ostream& err);

    void run();

    // Lines that failed, so far.
    int errors() const { return errors_; }

private:
    // False when the line ends the session.
    bool handle(const std::string& text);

    QuestRunner& runner_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    int lineNumber_ = 0;
    int errors_ = 0;
};

} // namespace zq::app
