// What the zandor commands cost before and while doing their work, measured in one run against a
// C program that does nothing (the floor: the cost of starting any process here). Each command
// runs RUNS times, interleaved with the others so that a change in the machine's load touches all
// alike; the median wall time and the largest peak memory are shown.
// Goals: the headless commands start in under 30 ms and 20 MB; the demo's headless playthrough
// in under 0.1 s and 20 MB; zandor check demo in under 1 s.
//
//   build/release/bench/startup [RUNS]

#include "ProcessRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Command
{
    std::string label;
    std::vector<std::string> argv;
    double goalSeconds = 0; // 0: shown, not judged
    long goalKiB = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string exe = ZQ_ZANDOR_EXE, src = ZQ_SOURCE_DIR;
    const std::string demo = src + "/demo";
    const long mb20 = 20 * 1024;
    std::vector<Command> commands = {
        {"C program doing nothing", {ZQ_NOOP_EXE}},
        {"zandor schema", {exe, "schema"}, 0.030, mb20},
        {"zandor content (a sample)", {exe, "content", src + "/samples/content/old-town-quest.json"}, 0.030, mb20},
        {"zandor run hello (1 s of game)", {exe, "run", src + "/samples/hello", "--seconds", "1"}, 0.030, mb20},
        {"zandor check demo", {exe, "check", demo}, 1.0, mb20},
        {"zandor run demo (playthrough)", {exe, "run", demo, "--script", demo + "/play.zqs"}, 0.1, mb20},
        {"zandor signs demo (OpenCV)", {exe, "signs", demo}},
    };
    std::vector<std::vector<bench::ProcessRun>> measured(commands.size());
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < commands.size(); ++k) {
            measured[k].push_back(bench::runProcess(commands[k].argv));
            if (measured[k].back().status != 0) {
                std::fprintf(stderr, "%s failed (exit %d)\n", commands[k].label.c_str(), measured[k].back().status);
                return 1;
            }
        }

    auto median = [](std::vector<bench::ProcessRun> r) {
        std::sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.wallSeconds < b.wallSeconds; });
        return r[r.size() / 2].wallSeconds;
    };
    auto peak = [](const std::vector<bench::ProcessRun>& r) {
        long p = 0;
        for (auto& x : r)
            p = std::max(p, x.peakKiB);
        return p;
    };
    const double floor = median(measured[0]);
    std::printf("start-up and whole commands, %d runs each (median wall time, largest peak memory)\n", runs);
    std::printf("  %-32s %9s %9s %9s  %s\n", "", "wall", "- floor", "memory", "goal");
    bool allMet = true;
    for (size_t k = 0; k < commands.size(); ++k) {
        const Command& c = commands[k];
        const double t = median(measured[k]);
        const long kib = peak(measured[k]);
        std::string goal;
        if (c.goalSeconds > 0) {
            const bool met = t < c.goalSeconds && kib < c.goalKiB;
            allMet = allMet && met;
            char g[64];
            std::snprintf(g, sizeof g, "< %.0f ms, < %ld MB: %s", c.goalSeconds * 1000, c.goalKiB / 1024,
                          met ? "met" : "MISSED");
            goal = g;
        }
        std::printf("  %-32s %7.1f ms %7.1f ms %6.1f MB  %s\n", c.label.c_str(), t * 1000, (t - floor) * 1000,
                    kib / 1024.0, goal.c_str());
    }
    return allMet ? 0 : 1;
}
