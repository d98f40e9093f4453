#include "platform/backends/opencv/HammingMatcher.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
        int b1 = 1 << 30, b2 = 1 << 30, bi = -1;
        for (size_t j = 0; j < t.size(); ++j) {
            const Desc& b = t[j];
            int d = __builtin_popcountll(a.w[0] ^ b.w[0]) + __builtin_popcountll(a.w[1] ^ b.w[1]) +
                    __builtin_popcountll(a.w[2] ^ b.w[2]) + __builtin_popcountll(a.w[3] ^ b.w[3]);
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
__attribute__((target("popcnt"))) void searchPopcnt(const std::vector<Desc>& q, const std::vector<Desc>& t,
                                                    std::vector<NearestTwo>& out)
{
    search(q, t, out);
}
#endif

#if defined(__x86_64__)
// One query's nearest two in each of eight lanes.
struct WideLanes
{
    __m512i a[4], b1, b2, bi;
};

__attribute__((target("avx512f,avx512vpopcntdq"), always_inline)) inline void startLanes(WideLanes& l,
                                                                                         const Desc& query)
{
    for (size_t w = 0; w < 4; ++w)
        l.a[w] = _mm512_set1_epi64(static_cast<long long>(query.w[w]));
    l.b1 = l.b2 = _mm512_set1_epi64(1 << 30);
    l.bi = _mm512_set1_epi64(-1);
}

// Eight more train rows (col: their words) at indices j; in the last block only lastValid are rows.
__attribute__((target("avx512f,avx512vpopcntdq"), always_inline)) inline void
takeBlock(WideLanes& l, const __m512i (&col)[4], const __m512i& j, bool last, __mmask8 lastValid)
{
    __m512i d = _mm512_add_epi64(_mm512_add_epi64(_mm512_popcnt_epi64(_mm512_xor_si512(l.a[0], col[0])),
                                                  _mm512_popcnt_epi64(_mm512_xor_si512(l.a[1], col[1]))),
                                 _mm512_add_epi64(_mm512_popcnt_epi64(_mm512_xor_si512(l.a[2], col[2])),
                                                  _mm512_popcnt_epi64(_mm512_xor_si512(l.a[3], col[3]))));
    if (last)
        d = _mm512_mask_mov_epi64(_mm512_set1_epi64(1 << 30), lastValid, d); // the padding is no neighbour
    const __mmask8 nearer = _mm512_cmplt_epu64_mask(d, l.b1);
    // The second nearest becomes the larger of the old nearest and d, when that is nearer.
    // (Masked moves, not min and max: GCC 12 warns inside those intrinsics.)
    const __m512i larger = _mm512_mask_mov_epi64(d, nearer, l.b1);
    l.b2 = _mm512_mask_mov_epi64(l.b2, _mm512_cmplt_epu64_mask(larger, l.b2), larger);
    l.b1 = _mm512_mask_mov_epi64(l.b1, nearer, d);
    l.bi = _mm512_mask_mov_epi64(l.bi, nearer, j);
}

__attribute__((target("avx512f,avx512vpopcntdq"), always_inline)) inline NearestTwo
mergeLanes(const WideLanes& l)
{
    alignas(64) std::int64_t l1[8], l2[8], li[8];
    _mm512_store_si512(l1, l.b1);
    _mm512_store_si512(l2, l.b2);
    _mm512_store_si512(li, l.bi);
    int win = 0;
    for (int k = 1; k < 8; ++k)
        if (l1[k] < l1[win] || (l1[k] == l1[win] && li[k] < li[win]))
            win = k;
    std::int64_t second = l2[win];
    for (int k = 0; k < 8; ++k)
        if (k != win)
            second = std::min(second, l1[k]);
    return {static_cast<int>(li[win]), static_cast<int>(l1[win]), static_cast<int>(second)};
}

// Eight train descriptors at a time: the train side laid out word by word (all first words, then
// all second ones...), the distance of each lane counted by the vector popcount, and each lane
// keeping its own nearest two; the lanes are merged at the end. Two queries go through the train
// rows together, so that one's compare chain runs while the other's waits. The same answer as
// search(), ties included (the lowest index wins).
__attribute__((target("avx512f,avx512vpopcntdq"))) void
searchWide(const std::vector<Desc>& q, const std::vector<Desc>& t, std::vector<NearestTwo>& out)
{
    const size_t n = t.size(), blocks = (n + 7) / 8;
    std::vector<std::uint64_t> cols(4 * blocks * 8, ~std::uint64_t{0});
    for (size_t j = 0; j < n; ++j)
        for (size_t w = 0; w < 4; ++w)
            cols[w * blocks * 8 + j] = t[j].w[w];
    const std::uint64_t* c[4] = {cols.data(), cols.data() + blocks * 8, cols.data() + 2 * blocks * 8,
                                 cols.data() + 3 * blocks * 8};
    const __mmask8 lastValid = static_cast<__mmask8>(n % 8 == 0 ? 0xff : (1u << (n % 8)) - 1);
    const __m512i step = _mm512_set1_epi64(8), lanes = _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    for (size_t i = 0; i < q.size(); i += 2) {
        const bool pair = i + 1 < q.size();
        WideLanes x, y;
        startLanes(x, q[i]);
        startLanes(y, q[pair ? i + 1 : i]);
        __m512i j = lanes;
        for (size_t b = 0; b < blocks; ++b) {
            const __m512i col[4] = {_mm512_loadu_si512(c[0] + 8 * b), _mm512_loadu_si512(c[1] + 8 * b),
                                    _mm512_loadu_si512(c[2] + 8 * b), _mm512_loadu_si512(c[3] + 8 * b)};
            const bool last = b + 1 == blocks;
            takeBlock(x, col, j, last, lastValid);
            takeBlock(y, col, j, last, lastValid);
            j = _mm512_add_epi64(j, step);
        }
        out[i] = mergeLanes(x);
        if (pair)
            out[i + 1] = mergeLanes(y);
    }
}

bool hasWidePopcount()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    return has;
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
    std::vector<NearestTwo> out(static_cast<size_t>(query.rows));
    if (query.empty() || train.empty())
        return out;
    if (query.type() != CV_8U || train.type() != CV_8U || query.cols != kBytes || train.cols != kBytes)
        throw std::invalid_argument("matchNearestTwo needs 32-byte binary descriptors");
    auto q = words(query), t = words(train);
#if defined(__x86_64__)
    if (hasWidePopcount() && t.size() >= 16) {
        searchWide(q, t, out);
        return out;
    }
    if (hammingUsesPopcount()) {
        searchPopcnt(q, t, out);
        return out;
    }
#endif
    searchPlain(q, t, out);
    return out;
}

} // namespace zq::cvb
