#pragma once

#include "platform/services/LinkOpener.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace zq {

// The desktop's opener: starts LinkOpener::command(link) as a child process with posix_spawnp
// (no shell), its input from /dev/null. Children are reaped as later links are opened and when
// the opener goes; nothing waits for them.
class SystemLinkOpener : public LinkOpener
{
public:
    // Another program than the system's opener is for tests; it gets the link as its one argument.
    explicit SystemLinkOpener(std::string program = command({}).front()) : program_(std::move(program)) {}
    ~SystemLinkOpener() override;
    SystemLinkOpener(const SystemLinkOpener&) = delete;
    SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

    bool open(const std::string& link, std::string& whyNot) override;

private:
    void reapFinished();
    std::string program_;
    std::vector<pid_t> children_;
};

} // namespace zq
