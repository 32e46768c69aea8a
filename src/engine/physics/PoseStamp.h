#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class ParentFrame;
class Transform;

// What a Transform looked like when physics last read or wrote it: its local
// pose, exactly, and the frame of its parent. Any change by game code (to the
// object or to an ancestor) makes it differ.
class PoseStamp {
public:
    void Take(const Transform& t, const ParentFrame& frame);
    bool Matches(const Transform& t, const ParentFrame& frame) const;

private:
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    const Transform* parent_ = nullptr;
    glm::mat4 parentMatrix_{1.0f};
};

}  // namespace engine
