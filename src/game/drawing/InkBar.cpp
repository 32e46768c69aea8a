#include "drawing/InkBar.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRect.h"
#include "levels/GameController.h"

void InkBar::Start() {
    const LevelConfig* level = GameController::Instance()->CurrentLevelConfig();
    if (!level) return;
    engine::ObjectRef stars[] = {m_Star1, m_Star2, m_Star3};
    for (size_t k = 0; k < 3 && k < level->starConfigs.size(); ++k) {
        engine::GameObject* star = stars[k].get();
        if (!star) continue;
        const float x = (level->starConfigs[k] - 0.5f) * BAR_WIDTH;
        star->transform().SetLocalPosition({x, 0.0f, 0.0f});
        // Interface elements are placed by their rect.
        if (auto* rect = star->GetComponent<engine::UiRect>()) rect->anchoredPosition = {x, 0.0f};
    }
    m_Ink.budget = level->inkLength;
    ShowInk();
}

void InkBar::RegisterInkLength(float length) {
    m_Ink.Use(length);
    ShowInk();
    if (m_Ink.left < MIN_FILL)
        if (engine::UiImage* tank = m_TankProgress.get()) tank->SetFillAmount(0.03f);
}

bool InkBar::CanDraw() const { return m_Ink.left > MIN_FILL; }

void InkBar::ShowInk() {
    if (engine::UiImage* progress = m_ImageProgress.get()) progress->SetFillAmount(m_Ink.left);
}
