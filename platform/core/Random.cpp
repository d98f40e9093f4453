/*
 * Spreads one seed over a 256-bit state and derives whole numbers and fractions from its 64-bit
 * outputs, so the same seed and the same order of calls repeat the same values.
 */
#include "platform/core/Random.h"

namespace zq {

namespace {
uint64_t splitmix(uint64_t& x)
{
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::setSeed(uint64_t seed)
{
    seed_ = seed;
    uint64_t x = seed;
    // The four outputs differ from one another, so the state is never all zero, from which next()
    // would return only zeros.
    for (auto& s : s_)
        s = splitmix(x);
}

// xoshiro256**: small, fast, and the same on every platform (unlike the standard distributions).
uint64_t Random::next()
{
    uint64_t r = rotl(s_[1] * 5, 7) * 9, t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return r;
}

int Random::range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened before subtracting, as max - min can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do
        v = next();
    while (v >= limit);
    return static_cast<int>(min + static_cast<int64_t>(v % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 itself reachable.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace zq
