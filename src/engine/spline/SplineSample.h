#pragma once
#include <glm/glm.hpp>

namespace engine {

// The curve of a Spline at one percent, in world space.
struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};  // unit tangent, towards percent 1
    glm::vec3 normal{0.0f, 0.0f, 1.0f};     // unit, perpendicular to direction
    float size = 1.0f;
    glm::vec4 color{1.0f};
    double percent = 0.0;
};

}  // namespace engine
