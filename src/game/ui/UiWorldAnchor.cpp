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
    // Screen pixels from the top left to reference pixels from the bottom left.
    const glm::vec2 reference(screen.x / scale, (static_cast<float>(engine::Screen::height()) - screen.y) / scale);
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->anchoredPosition = reference + m_ScreenOffset;
}
