#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// The particle systems' random source: a seeded generator (SplitMix64), so a
// run gives the same particles every time.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 1) : state_(seed) {}
    void Seed(uint64_t seed) { state_ = seed; }

    uint64_t Next();
    // Uniform in [0, 1).
    float Value();
    // Uniform in [lo, hi] (either order).
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // Uniform on the unit sphere.
    glm::vec3 OnUnitSphere();

private:
    uint64_t state_;
};

}  // namespace engine
