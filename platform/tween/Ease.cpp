/*
 * Maps easing curves to names and back through one table, and computes the punch curve by easing
 * between turning points.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {
// The enum value is the index, so the order must follow Ease; the assert below checks the count,
// not the order.
constexpr std::array<std::string_view, 31> kEaseNames = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce"};
static_assert(static_cast<size_t>(Ease::InOutBounce) + 1 == kEaseNames.size());
} // namespace

std::string_view easeName(Ease e)
{
    auto i = static_cast<size_t>(e);
    return i < kEaseNames.size() ? kEaseNames[i] : std::string_view("?");
}

// The match is exact, case included; out keeps its value when the name is unknown.
bool easeFromName(std::string_view name, Ease& out)
{
    for (size_t i = 0; i < kEaseNames.size(); ++i)
        if (kEaseNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

float punchCurve(float t, int vibrato, float elasticity)
{
    // The negated test also sends NaN to 0.
    if (!(t > 0.0f && t < 1.0f))
        return 0.0f;
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // m turning points, joined by m + 1 equally long swings that each ease in and out, so the motion
    // is smooth at the turns and starts and ends at rest.
    const int m = std::max(0, vibrato) + 1;
    const int swings = m + 1;
    // Odd turns lie on the far side: vibrato 2 with elasticity 0.5 gives m = 3 and sizes 1, -0.333
    // and 0.333. Indexes outside the range stand for the rest position at both ends.
    auto turn = [&](int i) -> float {
        if (i < 0 || i >= m)
            return 0.0f;
        float size = 1.0f - static_cast<float>(i) / static_cast<float>(m);
        return i % 2 == 0 ? size : -elasticity * size;
    };
    float x = t * static_cast<float>(swings);
    // Rounding may bring x up to swings, so k is held to the last swing.
    int k = std::min(static_cast<int>(x), swings - 1);
    float u = x - static_cast<float>(k);
    float a = turn(k - 1), b = turn(k);
    float s = 0.5f - 0.5f * std::cos(3.14159265358979f * u);
    return a + (b - a) * s;
}

} // namespace zq
