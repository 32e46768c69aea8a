/*
 * Update keeps the shaped input in m_Input, and FixedUpdate turns it into two forces on the body.
 * Frames and physics steps need not match, so several steps may use one reading.
 */
#include "presentation/CameraMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

void CameraMove::Start() { m_Body = gameObject().GetComponent<engine::Rigidbody>(); }

glm::vec3 CameraMove::ShapeInput(float horizontal, float vertical) {
    glm::vec3 input(horizontal, 0.0f, vertical);
    const float length = glm::length(input);
    // Zero length leaves before the division below; written this way round, the test catches NaN
    // too.
    if (!(length > 0.0f)) return glm::vec3(0.0f);
    const float capped = std::min(1.0f, length);
    // Input (1, 0, 1) comes out as about (0.71, 0, 0.71), and (0.5, 0, 0) as (0.25, 0, 0).
    return input / length * (capped * capped);
}

void CameraMove::Update() {
    m_Input = ShapeInput(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
}

void CameraMove::FixedUpdate() {
    engine::Rigidbody* body = m_Body.get();
    if (!body) return;
    const glm::vec3 input = m_Input;
    const engine::Transform& t = transform();
    const glm::vec3 along = t.rotation() * (m_VerticalMovesUp ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
    const glm::vec3 right = t.rotation() * glm::vec3(1, 0, 0);
    body->AddForce(along * input.z * m_MovementForce);
    body->AddForce(right * input.x * m_MovementForce);
}
