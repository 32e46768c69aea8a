#include "ui/CurrentLevelNumber.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/gui/UiText.h"
#include "levels/GameController.h"

void CurrentLevelNumber::Start() {
    m_TMPro = gameObject().GetComponent<engine::UiText>();
    engine::UiText* label = m_TMPro.get();
    GameController* gc = GameController::Instance();
    if (!label || !gc) return;
    // A level replayed from the map shows its own number, not the counter's.
    const std::string number = std::to_string(gc->PlayedLevelNumber());
    std::string text;
    for (char c : label->text()) {
        if (c == '#')
            text += number;
        else
            text += c;
    }
    label->SetText(std::move(text));
}
