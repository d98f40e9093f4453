#pragma once

// One run of a whole process: wall time from fork to exit, its peak memory (maximum resident set
// size) and exit status, for the benchmarks that measure the real executable.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun
{
    double wallSeconds = 0;
    long peakKiB = 0;
    int status = -1; // the exit status, -1 when it did not exit normally
};

// Runs argv (argv[0] is the program's path) with its standard output and error written to
// `output` (/dev/null when empty).
inline ProcessRun runProcess(const std::vector<std::string>& argv, const std::string& output = {})
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string out = output.empty() ? "/dev/null" : output;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    ProcessRun r;
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakKiB = use.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace bench
