#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/tween/Sequence.h"

namespace engine {
struct Finger;
}

// A decorative pencil that rocks about its x axis, ROCK_ANGLE degrees either
// way in cycles of two half-cycles, from the moment it is enabled until the
// first finger lifts anywhere. Each cycle starts again from the rotation it
// had when enabled. Nothing resumes it once paused; a disable pauses it too,
// and only a new enable rocks it again, from where it then stands.
class Pencil : public engine::Component {
public:
    static constexpr float ROCK_ANGLE = 6.0f;
    static constexpr float HALF_CYCLE = 0.2f;  // seconds
    static constexpr int CYCLES = 1000;

    // The rock animation, made at each enable.
    engine::Sequence seq;
    // The rotation when enabled, Euler angles in degrees.
    glm::vec3 euler{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

private:
    engine::Subscription fingerDown_, fingerUp_;
};
