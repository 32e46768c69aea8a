#include "ui/UiWorldAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiRect.h"
#include "engine/render/Camera.h"

void UiWorldAnchor::OnEnable() { Pin(); }  // no frame drawn at a stale place

void UiWorldAnchor::LateUpdate() { Pin(); }

void UiWorldAnchor::Pin() {
    engine::GameObject* target = m_Target.get();
    engine::Camera* camera = engine::Camera::main();
    engine::UiRect* rect = gameObject().GetComponent<engine::UiRect>();
    const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!target || !camera || !rect || !canvas) return;
    const float scale = canvas->scaleFactor();
    if (scale <= 0.0f) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target->transform().position());
    // Screen pixels from the top left to reference pixels from the canvas's bottom left.
    const glm::vec4 area = canvas->screenRect();
    const glm::vec2 reference((screen.x - area.x) / scale, (area.y + area.w - screen.y) / scale);
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    // Kept whole on the canvas: a bubble over a head near the edge slides in
    // rather than being cut off.
    const glm::vec2 size = rect->sizeDelta, canvasSize = canvas->size();
    const glm::vec2 low = size * rect->pivot, high = canvasSize - size * (glm::vec2(1.0f) - rect->pivot);
    glm::vec2 at = reference + m_ScreenOffset;
    if (high.x >= low.x) at.x = glm::clamp(at.x, low.x, high.x);
    if (high.y >= low.y) at.y = glm::clamp(at.y, low.y, high.y);
    rect->anchoredPosition = at;
}
