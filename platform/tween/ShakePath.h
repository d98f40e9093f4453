#pragma once

#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <cstdint>

namespace zq {

// A shake as a curve: an offset that runs in straight lines through turning points spread evenly
// over the shake, and ends at exactly (0, 0). Each turning point lies at the shake's strength (or
// less, fading out) in a direction turned from the previous one by half a turn, give or take up to
// `randomness` degrees (0: back and forth on one line, 180: anywhere). Directions come from the
// engine's random source as the shake reaches them, so a run with the same seed shakes the same,
// and a shake of many hours costs no more than a short one.
class ShakePath
{
public:
    ShakePath() = default;
    // turns: how many straight runs make up the shake (at least 2).
    ShakePath(float strength, float randomness, int64_t turns);

    int64_t turns() const { return turns_; }
    // Back to the start (the next loop of a looping shake draws new directions).
    void restart();
    // The offset at time fraction t (0..1). The path plays forward: going back in time stays on the
    // current line. amplitude(i) gives the size of turning point i (at time fraction (i + 1) / turns).
    template <class Amplitude> Vec2 at(double t, Random& random, Amplitude amplitude)
    {
        if (!(t > 0))
            return {};
        double x = (t < 1 ? t : 1) * static_cast<double>(turns_);
        int64_t seg = static_cast<int64_t>(x);
        if (seg > turns_ - 1)
            seg = turns_ - 1;
        while (reached_ < seg) {
            prev_ = next_;
            ++reached_;
            next_ = turnPoint(reached_, random, amplitude(reached_));
        }
        float u = static_cast<float>(x - static_cast<double>(reached_));
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
        return prev_ + (next_ - prev_) * u;
    }

private:
    Vec2 turnPoint(int64_t i, Random& random, float amplitude);

    float strength_ = 0;
    float randomness_ = 90;
    int64_t turns_ = 2;
    int64_t reached_ = -1; // the last turning point drawn
    Vec2 prev_{}, next_{};
    float angle_ = 0; // direction of the last turning point, degrees
};

} // namespace zq
