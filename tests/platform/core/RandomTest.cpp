// The seedable random source.

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using namespace zq;

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd)
{
    Random r(7);
    struct Case
    {
        int min, max;
    };
    // The last case runs from the lowest int to the highest, a width of 4294967295 that does not
    // fit an int, so range() has to cope with more than int arithmetic.
    for (Case k : {Case{1, 2}, Case{0, 3}, Case{-5, 5}, Case{1, 7}, Case{-2147483647 - 1, 2147483647}}) {
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            int v = r.range(k.min, k.max);
            ASSERT_GE(v, k.min);
            ASSERT_LT(v, k.max);
            seen.insert(v);
        }
        // Widening to 64 bits before subtracting keeps the full-int case from overflowing. Ranges
        // of at most 10 values must show each value within 3000 draws; {-5, 5} must yield exactly
        // 10.
        if (k.max - static_cast<std::int64_t>(k.min) <= 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(k.max - k.min)) << k.min << ".." << k.max;
        }
    }
    // An empty range [1, n) with n <= 1 gives its lower end.
    for (int n : {1, 0, -3})
        EXPECT_EQ(r.range(1, n), 1);
}

TEST(RandomTest, FloatRangesStayInsideBothEnds)
{
    Random r(11);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        // lo and hi start at the opposite ends, so the first draws replace them.
        lo = std::min(lo, r.value());
        hi = std::max(hi, r.value());
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SameSeedSameSequence)
{
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // One difference is enough, since two seeds may agree on single draws.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.setSeed(5);
    b.setSeed(5);
    EXPECT_EQ(a.seed(), 5u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.next(), b.next());
}
