#pragma once
#include <glm/glm.hpp>

namespace engine {

// One point of a contact, in world space on the gameplay plane (z = 0). The
// normal points from the other party towards the one receiving the report.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

}  // namespace engine
