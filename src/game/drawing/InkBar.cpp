/*
 * Places the star markers from the level's configuration, then turns each reported line length
 * into a bar fill and lit or greyed markers. The reported length replaces the previous total
 * instead of adding to it, so callers pass the cumulative length, and a smaller one refills the
 * bar.
 */
#include "drawing/InkBar.h"

#include <algorithm>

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
        const float t = level->starConfigs[k];
        // Offsets are measured from the bar's centre: a threshold of 0.75 gives (0.75 - 0.5) * 500
        // = 125, and 0.5 gives 0.
        const float x = (t - 0.5f) * BAR_WIDTH;
        star->transform().SetLocalPosition({x, 0.0f, 0.0f});
        // Interface elements are placed by their rect: at the threshold's
        // share of the bar, however wide the bar is drawn.
        if (auto* rect = star->GetComponent<engine::UiRect>()) {
            rect->anchorMin.x = rect->anchorMax.x = std::clamp(t, 0.0f, 1.0f);
            rect->anchoredPosition = {0.0f, rect->anchoredPosition.y};
        }
        m_Marks[k].threshold = t;
        // Must be read before ShowInk below, which overwrites the image's colour; dimming from the
        // live colour instead would darken it again on each call.
        if (auto* image = star->GetComponent<engine::UiImage>()) m_Marks[k].litColor = image->color;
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

// The range check comes first so that m_Marks is not read out of bounds.
bool InkBar::IsStarMarkLit(int k) const { return k >= 0 && k < 3 && m_Ink.left > m_Marks[k].threshold; }

void InkBar::ShowInk() {
    if (engine::UiImage* progress = m_ImageProgress.get()) progress->SetFillAmount(m_Ink.left);
    engine::ObjectRef stars[] = {m_Star1, m_Star2, m_Star3};
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* star = stars[k].get();
        engine::UiImage* image = star ? star->GetComponent<engine::UiImage>() : nullptr;
        if (!image) continue;
        const glm::vec4 lit = m_Marks[k].litColor;
        // The channel average is darkened to 60%: an opaque white marker dims to grey 0.6 with
        // alpha 0.35.
        const float grey = (lit.r + lit.g + lit.b) / 3.0f * 0.6f;
        image->color = IsStarMarkLit(k) ? lit : glm::vec4(grey, grey, grey, lit.a * DIM_ALPHA);
    }
}
