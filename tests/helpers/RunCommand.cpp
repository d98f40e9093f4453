/*
 * Reads a shell command's output through popen until it ends, then takes its exit status.
 */
#include "helpers/RunCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

CommandResult runCommand(const std::string& commandLine)
{
    CommandResult r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    const int st = pclose(p);
    // A shell that exits with 3 gives 3; one ended by a signal gives -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
