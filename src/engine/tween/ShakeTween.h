#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/tween/TweenState.h"

namespace engine {

// Shakes a scene object's local position or local rotation (Euler degrees)
// about where it was when the shake started, and puts it back there at the
// end. The shake goes through vibrato x duration random offsets (at least 2),
// each roughly opposite the one before (randomness: degrees of spread, 0 to
// 180), of at most `strength` on each axis, fading out unless told not to.
// The offsets come from the tween's own seed: the same seed, the same shake.
// An offset shake moves no transform: it hands each offset to a setter (the
// camera's view offset) and hands it exactly zero at the start and the end.
class ShakeTween : public TweenState {
public:
    using OffsetSetter = std::function<void(const glm::vec3&)>;

    ShakeTween(ObjectRef target, bool rotation, const glm::vec3& strength, int vibrato, float randomness,
               bool fadeOut, uint64_t seed);
    ShakeTween(OffsetSetter setter, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
               uint64_t seed);

    uint64_t seed() const { return seed_; }
    void SetSeed(uint64_t seed) { seed_ = seed; }

protected:
    bool Begin() override;
    void Apply(double eased) override;

private:
    bool rotation_;
    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    uint64_t seed_;
    OffsetSetter setter_;
    glm::vec3 originPosition_{0.0f};
    glm::quat originRotation_{1, 0, 0, 0};
    std::vector<glm::vec3> keys_;  // offsets at equal steps; the first and last are zero
};

}  // namespace engine
