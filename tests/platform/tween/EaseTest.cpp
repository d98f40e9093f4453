#include "platform/tween/Ease.h"
#include "platform/media/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zq::Ease;

struct EaseCase
{
    Ease ease;
    double half; // value at t = 0.5, worked out by hand from the curve's definition
};

// Every curve starts at 0 and ends at 1; the midpoints tell the families and directions apart.
TEST(Ease, ValuesAtStartMiddleAndEnd)
{
    const EaseCase cases[] = {
        {Ease::Linear, 0.5},
        {Ease::InQuad, 0.25},
        {Ease::OutQuad, 0.75},
        {Ease::InOutQuad, 0.5},
        {Ease::InCubic, 0.125},
        {Ease::OutCubic, 0.875},
        {Ease::InOutCubic, 0.5},
        {Ease::InQuart, 0.0625},
        {Ease::OutQuart, 0.9375},
        {Ease::InOutQuart, 0.5},
        {Ease::InQuint, 0.03125},
        {Ease::OutQuint, 0.96875},
        {Ease::InOutQuint, 0.5},
        {Ease::InSine, 1 - std::sqrt(0.5)},
        {Ease::OutSine, std::sqrt(0.5)},
        {Ease::InOutSine, 0.5},
        {Ease::InExpo, 0.03125},
        {Ease::OutExpo, 0.96875},
        {Ease::InOutExpo, 0.5},
        {Ease::InCirc, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.5},
        {Ease::InBack, -0.0876975},
        {Ease::OutBack, 1.0876975},
        {Ease::InOutBack, 0.5},
        {Ease::InElastic, -0.015625},
        {Ease::OutElastic, 1.015625},
        {Ease::InOutElastic, 0.5},
        {Ease::InBounce, 0.234375},
        {Ease::OutBounce, 0.765625},
        {Ease::InOutBounce, 0.5},
    };
    ASSERT_EQ(std::size(cases), static_cast<size_t>(Ease::InOutBounce) + 1) << "every curve is in the table";
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(std::string(zq::easeName(c.ease)));
        EXPECT_NEAR(zq::ease(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(zq::ease(c.ease, 0.5f), c.half, 1e-5);
        EXPECT_NEAR(zq::ease(c.ease, 1.0f), 1.0f, 1e-6f);
        // The double form (used by very long shakes) is the same curve.
        EXPECT_NEAR(zq::ease(c.ease, 0.5), c.half, 1e-7);
        Ease back;
        ASSERT_TRUE(zq::easeFromName(zq::easeName(c.ease), back));
        EXPECT_EQ(back, c.ease);
    }
    EXPECT_EQ(zq::kDefaultEase, Ease::OutQuad);
}

TEST(Ease, PunchCurveSwingsAndComesBackToRest)
{
    // Vibrato 0: one swing out to the full punch and back, never past the start.
    EXPECT_EQ(zq::punchCurve(0.0f, 0, 1), 0.0f);
    EXPECT_NEAR(zq::punchCurve(0.5f, 0, 1), 1.0f, 1e-6f);
    EXPECT_EQ(zq::punchCurve(1.0f, 0, 1), 0.0f);
    for (float t = 0; t <= 1; t += 0.01f)
        EXPECT_GE(zq::punchCurve(t, 0, 1), 0.0f) << t;

    // Vibrato 3 has four turning points: out, back past the start, out less, back less.
    float peaks[4];
    for (int k = 0; k < 4; ++k)
        peaks[k] = zq::punchCurve((k + 1) / 5.0f, 3, 1);
    EXPECT_NEAR(peaks[0], 1.0f, 1e-5f);
    EXPECT_LT(peaks[1], 0.0f);
    EXPECT_GT(peaks[2], 0.0f);
    EXPECT_LT(peaks[3], 0.0f);
    EXPECT_GT(std::fabs(peaks[1]), std::fabs(peaks[3]));
    // Elasticity 0: the swings stop at the start instead of crossing it.
    for (float t = 0; t <= 1; t += 0.01f)
        EXPECT_GE(zq::punchCurve(t, 3, 0), 0.0f) << t;
}

TEST(Gradient, EvaluatesLinearlyBetweenUnsortedKeys)
{
    zq::Gradient g{
        {zq::Color(0, 0, 1, 1), 1.0f}, {zq::Color(1, 0, 0, 1), 0.0f}, {zq::Color(0, 1, 0, 0), 0.5f}};
    EXPECT_EQ(g.evaluate(-1), zq::Color(1, 0, 0, 1));
    EXPECT_EQ(g.evaluate(0.5f), zq::Color(0, 1, 0, 0));
    zq::Color q = g.evaluate(0.25f);
    EXPECT_NEAR(q.r, 0.5f, 1e-6f);
    EXPECT_NEAR(q.g, 0.5f, 1e-6f);
    EXPECT_NEAR(q.a, 0.5f, 1e-6f);
    EXPECT_EQ(g.evaluate(2), zq::Color(0, 0, 1, 1));
    EXPECT_EQ(zq::Gradient{}.evaluate(0.3f), zq::Color::white());
}

} // namespace
