#pragma once

#include <cstdint>

namespace zq {

// The one source of random numbers, seedable so that runs repeat exactly.
class Random
{
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // A whole number from [min, max); a range with max at most min gives min.
    int range(int min, int max);
    // A fraction from [min, max], both ends included.
    float range(float min, float max);
    // A fraction from [0, 1].
    float value();
    uint64_t next();

private:
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

} // namespace zq
