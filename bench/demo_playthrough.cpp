// The demo's full playthrough as a whole process: wall time, peak memory, and how much faster
// than real time the game runs headless. Goals: under 0.1 s and under 20 MB.
//
//   build/release/bench/demo_playthrough [RUNS]

#include "ProcessRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using Run = bench::ProcessRun;

// Each run truncates the transcript as it opens it, so after several runs the file holds the last
// run's output alone.
Run runOnce(const std::string& transcript)
{
    const std::string demo = std::string(ZQ_SOURCE_DIR) + "/demo";
    return bench::runProcess({ZQ_ZANDOR_EXE, "run", demo, "--script", demo + "/play.zqs"}, transcript);
}

// The game time of the transcript's last stamped line.
double lastGameTime(const std::string& transcript)
{
    std::ifstream in(transcript);
    // Captures the number in a line that starts like "[  12.5]", giving 12.5. Lines without a
    // stamp leave t as it was, so a transcript with none gives 0.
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
    // atoi gives 0 for text that is no number; raising it to 1 keeps the list of runs non-empty
    // for the median.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A writable array, because mkstemp replaces the X's in place.
    char tmpl[] = "/tmp/zq-demo-bench-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0)
        return 2;
    close(fd);
    const std::string transcript = tmpl;

    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
        all.push_back(runOnce(transcript));
        // Also catches 127, when the program could not be executed, and -1, when a signal ended
        // it. The transcript stays on disk for inspection.
        if (all.back().status != 0) {
            std::fprintf(stderr, "the playthrough failed (exit %d); transcript in %s\n", all.back().status,
                         transcript.c_str());
            return 1;
        }
    }
    double game = lastGameTime(transcript);
    std::remove(transcript.c_str());
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.wallSeconds < b.wallSeconds; });
    // With 5 runs this is index 2, the middle one; with 4 it is also index 2, the slower of the
    // middle two.
    const Run& median = all[all.size() / 2];
    long peak = 0;
    for (auto& r : all)
        peak = std::max(peak, r.peakKiB);
    std::printf("demo playthrough, %d runs\n", runs);
    std::printf("  wall time (median)   %8.3f s   goal < 0.1 s  %s\n", median.wallSeconds,
                median.wallSeconds < 0.1 ? "met" : "MISSED");
    std::printf("  peak memory (max)    %8.1f MB  goal < 20 MB  %s\n", peak / 1024.0, peak < 20 * 1024 ? "met" : "MISSED");
    std::printf("  game time played     %8.3f s\n", game);
    std::printf("  game time / wall     %8.1f x\n", median.wallSeconds > 0 ? game / median.wallSeconds : 0.0);
    return 0;
}
