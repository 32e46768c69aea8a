/*
 * Steps a 64-bit counter and scrambles it, so the seed alone fixes the whole run of numbers.
 */
#include "engine/tween/TweenRandom.h"

namespace engine {

uint64_t TweenRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
double TweenRandom::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

}  // namespace engine
