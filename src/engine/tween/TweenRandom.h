#pragma once
#include <cstdint>

namespace engine {

// A small seeded random source (SplitMix64) for shakes: the same seed gives
// the same numbers on every machine, so headless runs repeat exactly.
class TweenRandom {
public:
    explicit TweenRandom(uint64_t seed = 0x5EEDu) : state_(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t state_;
};

}  // namespace engine
