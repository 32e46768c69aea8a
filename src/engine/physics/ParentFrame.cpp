/*
 * Computes a parent's world frame once and returns it again while the same parent is asked for.
 */
#include "engine/physics/ParentFrame.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

const ParentFrame& ParentFrame::Of(const Transform* parent) {
    // Just the pointer is compared, so callers must call Forget once a parent may have moved.
    if (valid_ && parent == parent_) return *this;
    parent_ = parent;
    valid_ = true;
    if (!parent) {
        matrix_ = inverse_ = glm::mat4(1.0f);
        rotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        singular_ = false;
        identity_ = true;
        lossyScale_ = glm::vec3(1.0f);
    } else {
        matrix_ = parent->localToWorldMatrix();
        const float det = glm::determinant(glm::mat3(matrix_));
        // Written as a negation so that a NaN determinant counts as singular too; the inverse is
        // then the identity.
        singular_ = !(std::abs(det) > 1e-12f);
        inverse_ = singular_ ? glm::mat4(1.0f) : glm::inverse(matrix_);
        rotation_ = parent->rotation();
        lossyScale_ = parent->lossyScale();
        identity_ = matrix_ == glm::mat4(1.0f) && rotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return *this;
}

}  // namespace engine
