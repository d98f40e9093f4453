#pragma once

#include <cstdint>

namespace demo_assets {

// splitmix64: a fixed, documented sequence for a given seed. The engine's own Random is not used
// on purpose: a change to its algorithm must not silently change every committed picture.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // [0, 1) with 53 bits.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // [lo, hi), hi > lo.
    int below(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo)); }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};

} // namespace demo_assets
