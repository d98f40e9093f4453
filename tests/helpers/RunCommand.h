#pragma once

#include <string>

// Runs a shell command line written by the test itself (the executable under test and paths the
// test made), with standard error folded into standard output.
struct CommandResult
{
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string output;
};

CommandResult runCommand(const std::string& commandLine);
