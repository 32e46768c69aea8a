#include "ui/CoinsCount.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/gui/UiText.h"
#include "levels/GameController.h"

void CoinsCount::OnEnable() {
    GameController* gc = GameController::Instance();
    if (!gc || coinToken_) return;
    coinToken_ = gc->AddCoinListener([this](int coins) { OnCoinsUpdated(coins); });
}

void CoinsCount::OnDisable() {
    // The manager may already be gone when the game shuts down.
    if (GameController* gc = GameController::RecordedInstance(); gc && coinToken_) gc->RemoveCoinListener(coinToken_);
    coinToken_ = 0;
}

void CoinsCount::Start() {
    textMesh = gameObject().GetComponent<engine::UiText>();
    if (GameController* gc = GameController::Instance()) OnCoinsUpdated(gc->CoinCount());
}

void CoinsCount::OnCoinsUpdated(int coins) {
    if (engine::UiText* label = textMesh.get()) label->SetText(std::to_string(coins));
}
