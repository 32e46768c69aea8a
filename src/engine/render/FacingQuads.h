#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/ColorVertex.h"
#include "engine/render/DrawLists.h"

namespace engine {

// The camera-facing quads of blended geometry, four vertices each (corners
// in order around the quad), appended to a batch the renderer draws at once.
class FacingQuads {
public:
    struct RibbonPoint {
        glm::vec3 position{0.0f};
        float width = 0.1f;
        glm::vec4 color{1.0f};
    };

    // One quad per segment between consecutive points (and from the last
    // back to the first with `loop`); at each point the ribbon spans `width`
    // across, perpendicular to the line and to the view from `eye`.
    // Fewer than two points: nothing.
    static void AppendRibbon(const RibbonPoint* points, size_t count, bool loop, const glm::vec3& eye,
                             std::vector<ColorVertex>& out);
    // A square of the billboard's size in the plane of the camera's `right`
    // and `up` (unit vectors), turned by its rotation.
    static void AppendBillboard(const Billboard& billboard, const glm::vec3& right, const glm::vec3& up,
                                std::vector<ColorVertex>& out);
};

}  // namespace engine
