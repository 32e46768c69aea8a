/*
 * Copies the coin count into a label, through a subscription held only while the component is
 * enabled.
 */
#include "ui/CoinsCount.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/gui/UiText.h"
#include "levels/GameController.h"

void CoinsCount::OnEnable() {
    GameController* gc = GameController::Instance();
    if (!gc || coinUpdate_) return;
    coinUpdate_ = gc->AddCoinListener([this](int coins) { OnCoinsUpdated(coins); });
}

void CoinsCount::OnDisable() {
    // Safe when the manager is already gone (the game shutting down).
    coinUpdate_.Reset();
}

void CoinsCount::Start() {
    textMesh = gameObject().GetComponent<engine::UiText>();
    // Updates that arrive before the label is found are dropped, so the current count is fetched
    // here to catch up.
    if (GameController* gc = GameController::Instance()) OnCoinsUpdated(gc->CoinCount());
}

void CoinsCount::OnCoinsUpdated(int coins) {
    if (engine::UiText* label = textMesh.get()) label->SetText(std::to_string(coins));
}
