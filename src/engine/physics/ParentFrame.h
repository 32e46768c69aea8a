#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Transform;

// The frame a Transform's local pose is taken in: its parent's world matrix,
// its inverse and its world rotation. Physics walks its bodies in an order
// where consecutive ones mostly share a parent (the level root), so the last
// parent's frame is kept and reused.
class ParentFrame {
public:
    // The frame of `parent` as it is now (identity for none).
    const ParentFrame& Of(const Transform* parent);
    void Forget() { parent_ = nullptr; valid_ = false; }

    const glm::mat4& matrix() const { return matrix_; }
    const glm::mat4& inverse() const { return inverse_; }
    const glm::quat& rotation() const { return rotation_; }
    // The parent's lossy scale: a child's is this times its local scale.
    const glm::vec3& lossyScale() const { return lossyScale_; }
    // A parent scaled to nothing in some axis has no inverse.
    bool singular() const { return singular_; }
    // No parent, or one whose world frame is the identity (a level root at the origin).
    bool identity() const { return identity_; }

private:
    const Transform* parent_ = nullptr;
    bool valid_ = false;
    bool singular_ = false;
    bool identity_ = true;
    glm::mat4 matrix_{1.0f};
    glm::mat4 inverse_{1.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lossyScale_{1.0f};
};

}  // namespace engine
