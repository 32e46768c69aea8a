#include "characters/GirlAndBoyResult.h"

#include "framework/LossCause.h"
#include "characters/Girl.h"
#include "characters/GoalBoy.h"
#include "engine/core/GameObject.h"
#include "framework/EventManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void GirlAndBoyResult::Start() {
    m_Boy = gameObject().GetComponent<GoalBoy>();
    started_ = true;
    Listen();
}

// Listens from the first frame on, after the boy (whose own first frame, on
// the same object before this one, found the girl): her "what?" reaches him first.
void GirlAndBoyResult::OnEnable() {
    if (started_) Listen();
}

void GirlAndBoyResult::OnDisable() {
    carried_.Reset();
    girlWhat_.Reset();
}

void GirlAndBoyResult::Listen() {
    GoalBoy* boy = m_Boy.get();
    if (!boy) return;
    if (!carried_) carried_ = boy->onGirlCarried.Connect([] { EventManager::TriggerEvent(Events::OnGameOver, true); });
    if (Girl* girl = boy->girl(); girl && !girlWhat_)
        girlWhat_ = girl->onGirlWhat.Connect(
            [] { Velmo::Settings::RaiseLoss(Velmo::Settings::LossCause::NoWinZone); });
}
