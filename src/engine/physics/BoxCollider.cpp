/*
 * Turns the box's size and centre into one scaled rectangle whenever shapes are built.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/ShapeList.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    MarkShapeChanged();
}

void BoxCollider::BuildShapes(ShapeList& out, const glm::vec3& scale) const {
    // Half extents must be positive, but the centre keeps its sign so mirroring moves it: size 2
    // at scale -3 gives 3.
    const glm::vec2 half{std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f};
    out.AddBox({center().x * scale.x, center().y * scale.y}, half);
}

}  // namespace engine
