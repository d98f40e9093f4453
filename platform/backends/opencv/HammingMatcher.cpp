/*
 * Finds the two nearest train descriptors for each query descriptor by comparing every pair.
 * matchNearestTwo() checks the input, copies the rows into 64-bit words and passes them to one of
 * two builds of the same search, chosen by what the processor supports.
 */
#include "platform/backends/opencv/HammingMatcher.h"

#include <opencv2/core.hpp>

#include <cstring>
#include <stdexcept>

namespace zq::cvb {

namespace {

constexpr int kBytes = 32;

struct Desc
{
    std::uint64_t w[4];
};

std::vector<Desc> words(const cv::Mat& m)
{
    std::vector<Desc> out(static_cast<size_t>(m.rows));
    // Copying avoids any alignment demand on the matrix rows. Byte order within a word does not
    // matter, as both sides are loaded alike and only differing bits are counted.
    for (int r = 0; r < m.rows; ++r)
        std::memcpy(out[static_cast<size_t>(r)].w, m.ptr<std::uint8_t>(r), kBytes);
    return out;
}

// The same loop is inlined into two callers: one compiled for the popcount instruction, one for
// any x86-64. The builtin becomes the instruction or a bit-twiddling sequence according to the
// function it ends up in.
__attribute__((always_inline)) inline void search(const std::vector<Desc>& q, const std::vector<Desc>& t,
                                                  std::vector<NearestTwo>& out)
{
    for (size_t i = 0; i < q.size(); ++i) {
        const Desc& a = q[i];
        // The start values lie far above the largest possible distance, 256, so the first
        // candidate always becomes best. With a single train row, the second distance keeps its
        // start value.
        int b1 = 1 << 30, b2 = 1 << 30, bi = -1;
        for (size_t j = 0; j < t.size(); ++j) {
            const Desc& b = t[j];
            int d = __builtin_popcountll(a.w[0] ^ b.w[0]) + __builtin_popcountll(a.w[1] ^ b.w[1]) +
                    __builtin_popcountll(a.w[2] ^ b.w[2]) + __builtin_popcountll(a.w[3] ^ b.w[3]);
            // b1 never exceeds b2, so one test rejects a candidate that beats neither. Distances
            // 40, 25, 30 end as best 25 at index 1 and second 30; a tie with the best keeps the
            // earlier index.
            if (d < b2) {
                if (d < b1) {
                    b2 = b1;
                    b1 = d;
                    bi = static_cast<int>(j);
                } else {
                    b2 = d;
                }
            }
        }
        out[i] = {bi, b1, b2};
    }
}

#if defined(__x86_64__)
// May run only after hammingUsesPopcount() says yes, since the instruction is illegal on a
// processor without it.
__attribute__((target("popcnt"))) void searchPopcnt(const std::vector<Desc>& q, const std::vector<Desc>& t,
                                                    std::vector<NearestTwo>& out)
{
    search(q, t, out);
}
#endif

void searchPlain(const std::vector<Desc>& q, const std::vector<Desc>& t, std::vector<NearestTwo>& out)
{
    search(q, t, out);
}

} // namespace

bool hammingUsesPopcount()
{
#if defined(__x86_64__)
    // The processor is asked once and the answer kept for later calls.
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
#else
    return true; // other targets' builtin is the instruction already (or the best there is)
#endif
}

std::vector<NearestTwo> matchNearestTwo(const cv::Mat& query, const cv::Mat& train)
{
    // One entry per query row, each starting with best at -1; that is what callers get when there
    // is nothing to match against.
    std::vector<NearestTwo> out(static_cast<size_t>(query.rows));
    if (query.empty() || train.empty())
        return out;
    if (query.type() != CV_8U || train.type() != CV_8U || query.cols != kBytes || train.cols != kBytes)
        throw std::invalid_argument("matchNearestTwo needs 32-byte binary descriptors");
    auto q = words(query), t = words(train);
#if defined(__x86_64__)
    if (hammingUsesPopcount()) {
        searchPopcnt(q, t, out);
        return out;
    }
#endif
    searchPlain(q, t, out);
    return out;
}

} // namespace zq::cvb
