/*
 * Steps a 64-bit state and turns its output into floats and directions; each draw advances the
 * sequence, so the order of calls decides the results.
 */
#include "engine/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

uint64_t ParticleRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding never
// reaches 1.
float ParticleRandom::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

glm::vec3 ParticleRandom::OnUnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so a uniform z gives no crowding at the
    // poles.
    const float z = 2.0f * Value() - 1.0f;
    const float phi = 2.0f * std::numbers::pi_v<float> * Value();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace engine
