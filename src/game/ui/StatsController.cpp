#include "ui/StatsController.h"

#include "engine/core/GameObject.h"
#include "engine/gui/UiButton.h"
#include "levels/GameController.h"
#include "ui/SwitchLook.h"

void StatsController::Start() {
    if (GameController* gc = GameController::Instance()) isStatsOn = gc->anonymousStats;
    Show();
    ListenToButton();  // a button added after this was enabled
}

void StatsController::OnEnable() { ListenToButton(); }

void StatsController::OnDisable() { click_.Reset(); }

void StatsController::ListenToButton() {
    auto* button = gameObject().GetComponent<engine::UiButton>();
    if (button && !click_) click_ = button->AddListener([this] { Toggle(); });
}

void StatsController::Toggle() {
    isStatsOn = !isStatsOn;
    if (GameController* gc = GameController::Instance()) gc->SetAnonymousStats(isStatsOn);
    Show();
}

void StatsController::Show() const { SwitchLook::Show(gameObject(), isStatsOn); }
