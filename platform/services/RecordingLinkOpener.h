#pragma once

#include "platform/services/LinkOpener.h"

#include <string>
#include <vector>

namespace zq {

// The headless opener: opens nothing and keeps the command each link would have run, so tests
// and the runner can see exactly what would reach the system.
class RecordingLinkOpener : public LinkOpener
{
public:
    bool open(const std::string& link, std::string& whyNot) override;

    const std::vector<std::vector<std::string>>& commands() const { return commands_; }
    // The links, in the order they were opened.
    std::vector<std::string> links() const;

private:
    std::vector<std::vector<std::string>> commands_;
};

} // namespace zq
