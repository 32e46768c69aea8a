#pragma once
#include <glm/glm.hpp>

class b2Fixture;

namespace engine {

// A 3D ray against Box2D shapes extruded over a z range: solid prisms for
// circles and polygons, thin walls for edges and outlines.
class ExtrudedRay {
public:
    // `direction` of unit length.
    ExtrudedRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance)
        : origin_(origin), direction_(direction), maxDistance_(maxDistance) {}

    // Where the ray enters the fixture's prism, within [0, maxDistance]. A ray
    // that starts inside a prism does not hit it.
    bool Hit(const b2Fixture& fixture, glm::vec2 zRange, float& distance, glm::vec3& normal) const;

private:
    glm::vec3 origin_;
    glm::vec3 direction_;
    float maxDistance_;
};

}  // namespace engine
