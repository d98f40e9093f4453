#pragma once

#include <string>
#include <vector>

namespace zq {

// Hands a link to whatever the system uses to open it. Links arrive here already checked by
// Application::openURL; the opener only runs the command.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    // Opens the link; false, with a reason, when it could not be started.
    virtual bool open(const std::string& link, std::string& whyNot) = 0;

    // The command that opens a link: the system's opener and the link as its one argument. Run
    // directly, never through a shell, so nothing in the link is interpreted.
    static std::vector<std::string> command(const std::string& link) { return {"xdg-open", link}; }
};

} // namespace zq
