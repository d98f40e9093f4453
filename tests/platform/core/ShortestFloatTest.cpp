/*
 * Checks the portable float writers and the portable double reader against their default
 * counterparts, first on fixed values and then, for the writers, on random bit patterns. Patterns
 * come from a generator with a fixed seed, so a failure repeats on the next run, and the failing
 * bits are printed with it.
 */
#include "platform/core/BitCast.h"
#include "platform/core/ShortestFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace zq;

// The Dragonbox route (the only one where the standard library lacks floating-point to_chars)
// must give std::to_chars's text exactly: dumps, saved numbers and goldens depend on it.
TEST(ShortestFloatTest, PortableTextsMatchToCharsForEveryKindOfValue)
{
    struct Case
    {
        float f;
        const char* text;
        const char* scientific;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The plain text picks the shorter layout: 1000000 takes 7 characters against 5 for 1e+06, so
    // the exponent wins. On a tie the fixed layout wins, as with 0.001 and 1e-03 at 5 each.
    for (const Case& c : {Case{0.1f, "0.1", "1e-01"}, Case{-0.0f, "-0", "-0e+00"}, Case{0.0f, "0", "0e+00"},
                          Case{1e20f, "1e+20", "1e+20"}, Case{123456789.0f, "123456792", "1.2345679e+08"},
                          Case{1e-5f, "1e-05", "1e-05"}, Case{55.75f, "55.75", "5.575e+01"},
                          Case{100.0f, "100", "1e+02"}, Case{1000000.0f, "1e+06", "1e+06"},
                          Case{0.001f, "0.001", "1e-03"}, Case{inf, "inf", "inf"}, Case{-inf, "-inf", "-inf"},
                          Case{std::numeric_limits<float>::denorm_min(), "1e-45", "1e-45"},
                          Case{std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"}}) {
        EXPECT_EQ(shortestTextPortable(c.f), c.text);
        EXPECT_EQ(shortestText(c.f), c.text);
        EXPECT_EQ(shortestScientificPortable(c.f), c.scientific);
        EXPECT_EQ(shortestScientific(c.f), c.scientific);
    }
    EXPECT_EQ(shortestTextPortable(std::nan("")), "nan");
    EXPECT_EQ(shortestTextPortable(0.1), "0.1");
    EXPECT_EQ(shortestTextPortable(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(shortestTextPortable(1e300), "1e+300");

    // Random bit patterns cover every exponent and the ties between the two layouts.
    std::mt19937_64 rng(25);
    for (int i = 0; i < 200000; ++i) {
        const auto bits = static_cast<std::uint32_t>(rng());
        const float f = bitCast<float>(bits);
        // NaN patterns are left out here; the text of a NaN is checked once above.
        if (std::isnan(f))
            continue;
        ASSERT_EQ(shortestTextPortable(f), shortestText(f)) << bits;
        ASSERT_EQ(shortestScientificPortable(f), shortestScientific(f)) << bits;
    }
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = rng();
        const double d = bitCast<double>(bits);
        if (std::isnan(d))
            continue;
        ASSERT_EQ(shortestTextPortable(d), shortestText(d)) << bits;
    }
}

TEST(ShortestFloatTest, PortableReadingMatchesFromChars)
{
    for (const std::string text : {"0.1", "-2.5e-3", "1e400", "-1e400", "1e-400", "4e-320", "12abc", "1.2.3", ".5",
                                   "1.", "abc", "", "-", "1e", "1e+", "7E+2", "+1", " 1", "inf", "0x10", "00012"}) {
        // Both results start at the same odd value, so a reader that overwrites its output on
        // failed input, where the other leaves it alone, shows up as a difference.
        double a = -7, b = -7;
        const auto ra = readDoublePortable(text.data(), text.data() + text.size(), a);
        const auto rb = readDouble(text.data(), text.data() + text.size(), b);
        EXPECT_EQ(ra.ec, rb.ec) << text;
        // The end pointers must agree too: std::from_chars stops after 2 characters of "12abc",
        // and after 1 of "1e+" because the exponent has no digits.
        EXPECT_EQ(ra.ptr - text.data(), rb.ptr - text.data()) << text;
        // Comparing bits rather than values also tells -0 from 0.
        EXPECT_EQ(bitCast<std::uint64_t>(a), bitCast<std::uint64_t>(b)) << text;
    }
}
