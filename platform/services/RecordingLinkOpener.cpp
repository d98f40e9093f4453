/*
 * Keeps the command built for each link without running it; links() reads each link back as its
 * command's last element.
 */
#include "platform/services/RecordingLinkOpener.h"

namespace zq {

bool RecordingLinkOpener::open(const std::string& link, std::string&)
{
    commands_.push_back(command(link));
    return true;
}

std::vector<std::string> RecordingLinkOpener::links() const
{
    std::vector<std::string> out;
    for (const auto& c : commands_)
        out.push_back(c.back());
    return out;
}

} // namespace zq
