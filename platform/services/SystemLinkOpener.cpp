/*
 * Starts one program per link and returns without waiting for it, keeping the child's pid so that
 * a later open or the destructor can collect its exit status.
 */
#include "platform/services/SystemLinkOpener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zq {

SystemLinkOpener::~SystemLinkOpener() { reapFinished(); }

void SystemLinkOpener::reapFinished()
{
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays in the list; with ECHILD there is
        // nothing left to wait for, so the pid goes too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool SystemLinkOpener::open(const std::string& link, std::string& whyNot)
{
#ifdef __EMSCRIPTEN__
    // A page starts no programs (the browser build opens links with its own opener).
    whyNot = "no program can be started in a browser to open " + link;
    return false;
#else
    reapFinished();
    std::vector<std::string> cmd = command(link);
    cmd.front() = program_;
    // The pointers lead into cmd's strings, so cmd must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& s : cmd)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number instead of setting errno.
        whyNot = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

} // namespace zq
