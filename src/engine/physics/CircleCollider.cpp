/*
 * Builds one circle, which stays round under uneven scale.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeList.h"

namespace engine {

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CircleCollider::BuildShapes(ShapeList& out, const glm::vec3& scale) const {
    // Radius 0.5 at scale (2, -3) gives 1.5, while the centre follows each axis with its sign.
    const float r = std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y));
    out.AddCircle({center().x * scale.x, center().y * scale.y}, r);
}

}  // namespace engine
