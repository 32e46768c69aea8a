#include "play/MapController.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serial.h"
#include "engine/core/SettingsStore.h"
#include "framework/Constants.h"
#include "engine/core/Transform.h"
#include "engine/gui/UiButton.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRect.h"
#include "framework/SceneIndex.h"
#include "levels/GameController.h"

namespace {
// The size of the catalogue the game scene's GameController holds.
int CatalogueInScene(const std::string& sceneFile) {
    auto json = engine::Assets::LoadJson(sceneFile);
    if (!json || !json->contains("objects")) return 0;
    for (const auto& object : (*json)["objects"]) {
        if (!object.contains("components")) continue;
        for (const auto& component : object["components"])
            if (component.value("type", std::string()) == "GameController" && component.contains("m_LevelConfigs"))
                return static_cast<int>(component["m_LevelConfigs"].size());
    }
    return 0;
}
}  // namespace

std::string MapController::StarsText(int stars) {
    std::string s;
    for (int k = 0; k < 3; ++k) s += k < stars ? "\u2605" : "\u2606";
    return s;
}

int MapController::CatalogueSize() const {
    if (GameController* gc = GameController::RecordedInstance()) return gc->CatalogueSize();
    const int game = Velmo::Tech::SceneIndex(runtime(), "game");
    if (game < 0) return 0;
    try {
        return CatalogueInScene(runtime().buildList()[static_cast<size_t>(game)]);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the level map cannot read the level catalogue: ") + e.what());
        return 0;
    }
}

void MapController::Start() {
    Fill();
    if (engine::GameObject* play = m_PlayButton.get())
        if (auto* button = play->GetComponent<engine::UiButton>()) m_Clicks.push_back(button->AddListener([this] { Continue(); }));
}

void MapController::OnDisable() { m_Clicks.clear(); }

void MapController::Fill() {
    engine::GameObject* grid = m_Grid.get();
    const int count = CatalogueSize();
    if (!grid || !m_CellTemplate || count <= 0) {
        engine::Log::Error("the level map has no grid, cell template or levels to show");
        return;
    }
    const int furthest = GameController::FurthestLevel(count);
    const int cols = std::max(1, columns);
    const int rows = (count + cols - 1) / cols;
    // Cells shrink, gaps with them, when the catalogue has more rows than the
    // grid's area holds at the set size, so the last row never runs under the
    // Play button.
    float size = cellSize, gap = cellGap;
    if (const auto* area = grid->GetComponent<engine::UiRect>()) {
        const float fit = std::min((area->sizeDelta.x + gap) / static_cast<float>(cols),
                                   (area->sizeDelta.y + gap) / static_cast<float>(rows));
        if (fit > 0.0f && fit < size + gap) {
            const float shrink = fit / (size + gap);
            size *= shrink;
            gap *= shrink;
        }
    }
    const float step = size + gap;
    const float width = static_cast<float>(cols) * step - gap;
    m_TotalStars = 0;
    for (int n = 1; n <= count; ++n) {
        engine::GameObject* cell = m_CellTemplate->Instantiate(runtime(), &grid->transform());
        cell->SetName("Level" + std::to_string(n));
        const int row = (n - 1) / cols, col = (n - 1) % cols;
        if (auto* rect = cell->GetComponent<engine::UiRect>()) {
            rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
            rect->pivot = {0.0f, 1.0f};
            rect->sizeDelta = {size, size};
            rect->anchoredPosition = {-width * 0.5f + static_cast<float>(col) * step, -static_cast<float>(row) * step};
        }
        const bool open = n <= furthest;
        const int stars = GameController::BestStars(n);
        m_TotalStars += stars;
        if (engine::Transform* t = cell->transform().Find("Number"))
            if (auto* text = t->gameObject().GetComponent<engine::UiText>()) text->SetText(std::to_string(n));
        if (engine::Transform* t = cell->transform().Find("Stars"))
            if (auto* text = t->gameObject().GetComponent<engine::UiText>()) text->SetText(open ? StarsText(stars) : "locked");
        if (auto* image = cell->GetComponent<engine::UiImage>())
            if (!open) image->color = {0.45f, 0.45f, 0.5f, 0.6f};
        if (auto* button = cell->GetComponent<engine::UiButton>()) {
            button->interactable = open;
            m_Clicks.push_back(button->AddListener([this, n] { Play(n); }));
        }
    }
    if (engine::UiText* total = m_Total.get())
        total->SetText("\u2605 " + std::to_string(m_TotalStars) + " / " + std::to_string(3 * count));
}

bool MapController::Play(int n) {
    if (!GameController::ChooseLevel(n, CatalogueSize())) return false;
    return LoadGame();
}

bool MapController::Continue() {
    auto& store = engine::SettingsStore::Get();
    store.SetInt(Velmo::Settings::Constants::KEY_REPLAY_LEVEL, 0);
    store.Save();
    return LoadGame();
}

bool MapController::LoadGame() {
    const int game = Velmo::Tech::SceneIndex(runtime(), "game");
    if (game < 0) {
        engine::Log::Error("the level map has no game scene in the build list");
        return false;
    }
    runtime().LoadScene(game);
    return true;
}
