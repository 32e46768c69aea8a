/*
 * Builds a capsule from a box and two end circles, falling back to one circle or to nothing as it
 * shrinks. The setters only mark the shape as changed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/physics/ShapeList.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    MarkShapeChanged();
}

void CapsuleCollider::BuildShapes(ShapeList& out, const glm::vec3& scale) const {
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float r = std::abs(radius_ * (vertical ? scale.x : scale.y));
    const float h = std::abs(height_ * (vertical ? scale.y : scale.x));
    const glm::vec2 c{center().x * scale.x, center().y * scale.y};
    // Written as a negated comparison so that NaN is rejected too.
    if (!(r >= ShapeList::kMinSize)) return;
    // Radius 0.5 and height 2 give 0.5: circles at 0.5 either side of the centre, joined by a box
    // 1 long. Height 1 gives 0, leaving one circle.
    const float half = 0.5f * h - r;  // half the distance between the cap centres
    if (!(half * 2.0f >= ShapeList::kMinSize)) {
        out.AddCircle(c, r);
        return;
    }
    const glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
    out.AddBox(c, vertical ? glm::vec2(r, half) : glm::vec2(half, r));
    out.AddCircle(c + axis * half, r);
    out.AddCircle(c - axis * half, r);
}

}  // namespace engine
