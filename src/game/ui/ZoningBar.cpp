/*
 * Drives a progress bar for a run of ten levels from the current level number. OnEnable sets the
 * bar, labels and badges at once and schedules FillInZoningbar, which only moves
 * m_TargetFillAmount; LateUpdate then walks the bar towards that target. Level 14, for example,
 * opens at 3/10 between WORLD 2 and WORLD 3, then climbs to 4/10.
 */
#include "ui/ZoningBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiText.h"
#include "levels/GameController.h"

namespace {
int LevelNumberNow() {
    GameController* gc = GameController::Instance();
    return gc ? gc->CurrentLevelNumber() : 0;
}
}  // namespace

void ZoningBar::OnEnable() {
    const int n = LevelNumberNow();
    const int world = (n - 1) / LEVELS_PER_WORLD;  // truncated towards zero
    const int done = (n - 1) % LEVELS_PER_WORLD;   // with the sign of n - 1
    m_TargetFillAmount = static_cast<float>(done) / static_cast<float>(LEVELS_PER_WORLD);
    if (engine::UiImage* fill = m_FillBar.get()) fill->SetFillAmount(m_TargetFillAmount);
    if (engine::UiText* left = m_LeftWorld.get()) left->SetText("WORLD " + std::to_string(world + 1));
    if (engine::UiText* right = m_RightWorld.get()) right->SetText("WORLD " + std::to_string(world + 2));
    ShowBadge(m_LeftWorldImage.get(), world + 1);
    ShowBadge(m_RightWorldImage.get(), world + 2);
    Invoke([this] { FillInZoningbar(); }, FILL_DELAY);
}

void ZoningBar::FillInZoningbar() {
    const int n = LevelNumberNow();
    const float f = static_cast<float>(n % LEVELS_PER_WORLD) / static_cast<float>(LEVELS_PER_WORLD);
    // The last level of a world completes it although its remainder is 0: level 20 shows a full
    // bar, not an empty one.
    m_TargetFillAmount = f == 0.0f ? 1.0f : f;
}

void ZoningBar::LateUpdate() {
    engine::UiImage* fill = m_FillBar.get();
    if (!fill) return;
    const float now = fill->fillAmount();
    const float step = FILL_SPEED * engine::Time::deltaTime();
    // Clamping at the target lets the bar settle there instead of stepping past it.
    const float next = now < m_TargetFillAmount ? std::min(now + step, m_TargetFillAmount)
                                                : std::max(now - step, m_TargetFillAmount);
    fill->SetFillAmount(next);
}

const ZoningBar::WorldSprite* ZoningBar::BadgeOf(int world) const {
    if (m_WorldSprites.empty()) return nullptr;
    const int count = static_cast<int>(m_WorldSprites.size());
    // The second remainder keeps the index in range for worlds below 1: with 4 badges, world 0
    // gives -1, then 3.
    const int i = ((world - 1) % count + count) % count;
    return &m_WorldSprites[static_cast<size_t>(i)];
}

void ZoningBar::ShowBadge(engine::UiImage* image, int world) const {
    const WorldSprite* badge = BadgeOf(world);
    if (!image || !badge) return;
    image->color = badge->color;
    if (badge->image.empty())
        image->SetImage(nullptr);
    else
        image->SetImageName(badge->image);
}
