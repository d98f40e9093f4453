// The demo's full playthrough as a whole process: wall time, peak memory, and how much faster
// than real time the game runs headless. Goals: under one second and under 30 MB.
//
//   build/release/bench/demo_playthrough [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// A status of -1 means the process did not exit by itself, for example because a signal ended it.
struct Run
{
    double wallSeconds = 0;
    long peakKiB = 0;
    int status = -1;
};

Run runOnce(const std::string& transcript)
{
    const std::string demo = std::string(ZQ_SOURCE_DIR) + "/demo";
    const std::string script = demo + "/play.zqs";
    // Taken before the fork, so the wall time includes starting the process.
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Truncated at each run, so the transcript holds only the latest one.
        int fd = open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execl(ZQ_ZANDOR_EXE, ZQ_ZANDOR_EXE, "run", demo.c_str(), "--script", script.c_str(), (char*)nullptr);
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and 127 makes the run count as failed.
        _exit(127);
    }
    Run r;
    int status = 0;
    rusage use{};
    // wait4 reports the usage of this one child, so each run has its own peak.
    wait4(pid, &status, 0, &use);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Linux gives ru_maxrss in KiB.
    r.peakKiB = use.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The game time of the transcript's last stamped line.
double lastGameTime(const std::string& transcript)
{
    std::ifstream in(transcript);
    // A line starting "[   12.500]" yields 12.5; lines without a stamp leave t alone.
    std::regex stamp(R"(^\[\s*([0-9.]+)\])");
    double t = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, stamp))
            t = std::stod(m[1]);
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    // Zero, negative or non-numeric text becomes 1 run.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char tmpl[] = "/tmp/zq-demo-bench-XXXXXX";
    // Creates the file under a unique name; only the name is needed, so the descriptor is closed.
    int fd = mkstemp(tmpl);
    if (fd < 0)
        return 2;
    close(fd);
    const std::string transcript = tmpl;

    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
        all.push_back(runOnce(transcript));
        if (all.back().status != 0) {
            std::fprintf(stderr, "the playthrough failed (exit %d); transcript in %s\n", all.back().status,
                         transcript.c_str());
            // The transcript is left in place here so that it can be read.
            return 1;
        }
    }
    double game = lastGameTime(transcript);
    std::remove(transcript.c_str());
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.wallSeconds < b.wallSeconds; });
    // Five runs pick index 2, the middle; four also pick index 2, the slower of the middle two.
    const Run& median = all[all.size() / 2];
    long peak = 0;
    for (auto& r : all)
        peak = std::max(peak, r.peakKiB);
    std::printf("demo playthrough, %d runs\n", runs);
    std::printf("  wall time (median)   %8.3f s   goal < 1 s    %s\n", median.wallSeconds,
                median.wallSeconds < 1.0 ? "met" : "MISSED");
    // The limit is 30 * 1024 = 30720 KiB, compared with the largest peak of all runs.
    std::printf("  peak memory (max)    %8.1f MB  goal < 30 MB  %s\n", peak / 1024.0, peak < 30 * 1024 ? "met" : "MISSED");
    std::printf("  game time played     %8.3f s\n", game);
    std::printf("  game time / wall     %8.1f x\n", median.wallSeconds > 0 ? game / median.wallSeconds : 0.0);
    return 0;
}
