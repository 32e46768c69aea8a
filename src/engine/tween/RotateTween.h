#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenState.h"

namespace engine {

// Turns a scene object (world or local rotation) towards Euler angles in
// degrees, blending the angles or along the shortest arc (RotateMode).
class RotateTween : public TweenState {
public:
    RotateTween(ObjectRef target, const glm::vec3& euler, RotateMode mode, bool local);

protected:
    bool Begin() override;
    void Apply(double eased) override;

private:
    glm::vec3 euler_;
    RotateMode mode_;
    bool local_;
    glm::quat fromQ_{1, 0, 0, 0}, toQ_{1, 0, 0, 0};
    glm::vec3 fromE_{0.0f}, toE_{0.0f};
};

}  // namespace engine
