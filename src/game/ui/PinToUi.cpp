/*
 * Turns the spot's screen rectangle into a world position and scale by projecting its centre and
 * two edge points at one depth.
 */
#include "ui/PinToUi.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UiRect.h"
#include "engine/render/Camera.h"

void PinToUi::LateUpdate() { Pin(); }

void PinToUi::Pin() {
    const engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* spot = m_Spot.get();
    const engine::UiRect* rect = spot ? spot->GetComponent<engine::UiRect>() : nullptr;
    // m_Size is a divisor below, so zero must not get past here.
    if (!camera || !rect || m_Size <= 0.0f) return;
    const glm::vec4 r = rect->screenRect();
    const float side = std::min(r.z, r.w);
    if (side <= 0.0f) return;
    const glm::vec2 centre(r.x + 0.5f * r.z, r.y + 0.5f * r.w);
    const glm::vec3 at = camera->ScreenToWorldPoint({centre, m_Distance});
    // The two points lie one shorter side apart: a 60 by 30 rectangle centred at y 55 gives 40 and
    // 70. If those are 2 world units apart, an m_Size of 4 gives scale 0.5.
    const glm::vec3 top = camera->ScreenToWorldPoint({centre.x, centre.y - 0.5f * side, m_Distance});
    const glm::vec3 bottom = camera->ScreenToWorldPoint({centre.x, centre.y + 0.5f * side, m_Distance});
    transform().SetPosition(at);
    transform().SetLocalScale(glm::vec3(glm::length(top - bottom) / m_Size));
}
