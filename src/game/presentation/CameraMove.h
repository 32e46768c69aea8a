#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// Flies a camera that carries a rigid body with the "Horizontal" and
// "Vertical" input axes (arrow keys, W A S D, a game controller's left
// stick). Each frame it reads the axes: the input keeps its direction and has
// its length capped at 1 and squared, so a small deflection moves gently.
// That input pushes the body with a continuous force at every physics step
// (the same push at any frame rate): "Horizontal" along the camera's right
// axis and "Vertical" along its forward axis, or its up axis with
// m_VerticalMovesUp (the plane physics cannot move a body along a forward
// axis that points into the level).
class CameraMove : public engine::Component {
public:
    float m_MovementForce = 40.0f;  // N per unit of input
    bool m_VerticalMovesUp = false;
    engine::Ref<engine::Rigidbody> m_Body;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The input (Horizontal, 0, Vertical) after the cap and the square.
    static glm::vec3 ShapeInput(float horizontal, float vertical);

    template <class F>
    static void Reflect(F& f) {
        f("m_MovementForce", &CameraMove::m_MovementForce);
        f("m_VerticalMovesUp", &CameraMove::m_VerticalMovesUp);
    }

private:
    glm::vec3 m_Input{0.0f};  // as read this frame
};
