#pragma once
#include <glm/glm.hpp>

namespace engine {

// A world-space vertex of the blended geometry the renderer batches: ribbons
// of lines and trails, particle billboards.
struct ColorVertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
};

}  // namespace engine
