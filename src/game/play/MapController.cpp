/*
 * Builds the level map: one cell per level in the catalogue, with its number, its best stars and a
 * click that starts it. Fill runs once from Start, creates the cells and hands over to Arrange,
 * which sizes and places them to suit the grid's area. LateUpdate repeats only the arranging when
 * that area changes. A click on a cell goes through Play, which has the level accepted first, and
 * the play button goes through Continue; both end in LoadGame.
 */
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
#include "engine/gui/UiLayout.h"
#include "engine/gui/UiRect.h"
#include "framework/SceneIndex.h"
#include "levels/GameController.h"

namespace {
// The size of the catalogue the game scene's GameController holds.
int CatalogueInScene(const std::string& sceneFile) {
    // Counts the levels from the scene file's JSON without loading the scene. The first
    // GameController component with an m_LevelConfigs list decides, and 0 means none was found.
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

// Two stars give two filled signs and a hollow one. The result is always three signs long, also
// for a count below 0 or above 3.
std::string MapController::StarsText(int stars) {
    std::string s;
    for (int k = 0; k < 3; ++k) s += k < stars ? "\u2605" : "\u2606";
    return s;
}

int MapController::CatalogueSize() const {
    // A GameController already on record gives the size directly; the scene file is read only when
    // there is none.
    if (GameController* gc = GameController::RecordedInstance()) return gc->CatalogueSize();
    const int game = Velmo::Tech::SceneIndex(runtime(), "game");
    if (game < 0) return 0;
    try {
        return CatalogueInScene(runtime().buildList()[static_cast<size_t>(game)]);
    } catch (const std::exception& e) {
        // A file that cannot be read or has the wrong shape ends as a size of 0, which Fill treats
        // as nothing to show.
        engine::Log::Error(std::string("the level map cannot read the level catalogue: ") + e.what());
        return 0;
    }
}

void MapController::Start() {
    Fill();
    if (engine::GameObject* play = m_PlayButton.get())
        if (auto* button = play->GetComponent<engine::UiButton>()) m_Clicks.push_back(button->AddListener([this] { Continue(); }));
}

// Drops the clicks of the cells and of the play button together, as they share this list.
void MapController::OnDisable() { m_Clicks.clear(); }

void MapController::Fill() {
    engine::GameObject* grid = m_Grid.get();
    const int count = CatalogueSize();
    // On this way out m_Cells stays empty, which also keeps LateUpdate from arranging anything.
    if (!grid || !m_CellTemplate || count <= 0) {
        engine::Log::Error("the level map has no grid, cell template or levels to show");
        return;
    }
    const int furthest = GameController::FurthestLevel(count);
    m_TotalStars = 0;
    m_Cells.clear();
    for (int n = 1; n <= count; ++n) {
        engine::GameObject* cell = m_CellTemplate->Instantiate(runtime(), &grid->transform());
        cell->SetName("Level" + std::to_string(n));
        m_Cells.emplace_back(cell);
        // With 10 levels and the furthest at 4, cells 1 to 4 are open, 4 is the current one, and 5
        // to 10 are locked.
        const bool open = n <= furthest;
        const int stars = GameController::BestStars(n);
        m_TotalStars += stars;
        // A locked level is a dark slate cell with pale writing; the furthest
        // level reached, the one to play next, is orange among the blue.
        const bool current = n == furthest;
        if (engine::Transform* t = cell->transform().Find("Number"))
            if (auto* text = t->gameObject().GetComponent<engine::UiText>()) {
                text->SetText(std::to_string(n));
                if (!open) text->color = {0.88f, 0.9f, 0.94f, 1.0f};
            }
        if (engine::Transform* t = cell->transform().Find("Stars"))
            if (auto* text = t->gameObject().GetComponent<engine::UiText>()) {
                text->SetText(open ? StarsText(stars) : "locked");
                if (!open) {
                    text->color = {0.88f, 0.9f, 0.94f, 1.0f};
                    text->fontSize = 20;  // a word, not three stars: smaller to stay inside the cell
                }
                if (current) text->color = {1.0f, 1.0f, 1.0f, 1.0f};
            }
        if (auto* image = cell->GetComponent<engine::UiImage>()) {
            if (!open) image->color = {0.34f, 0.36f, 0.44f, 1.0f};
            if (current) image->color = {0.85f, 0.38f, 0.08f, 1.0f};
        }
        if (auto* button = cell->GetComponent<engine::UiButton>()) {
            button->interactable = open;
            // The number is captured by value, so each cell keeps its own n after the loop has
            // moved on.
            m_Clicks.push_back(button->AddListener([this, n] { Play(n); }));
        }
    }
    // Placed only after the loop, because the layout depends on the final number of cells.
    Arrange();
    if (engine::UiText* total = m_Total.get())
        total->SetText("\u2605 " + std::to_string(m_TotalStars) + " / " + std::to_string(3 * count));
}

glm::vec2 MapController::GridArea() const {
    const engine::GameObject* grid = m_Grid.get();
    if (!grid) return glm::vec2(0.0f);
    const engine::UiPlacement p = engine::UiLayout::PlacementOf(*grid);
    const float k = p.canvasScale > 0.0f ? p.canvasScale : 1.0f;
    // Dividing by the canvas scale turns the placed size into the units that cell sizes use: a
    // width of 1080 at scale 2 is 540.
    return glm::vec2(p.rect.z, p.rect.w) / k;
}

// Picks a column count and shrinks cell and gap by one factor. Ten cells of 100 with gap 20 and 3
// set columns in an area of 600 by 300 need four rows, which allow a step of only about 78. The
// scan then finds that 5 columns in two rows allow the full 120, so the cells keep their size.
MapController::GridLayout MapController::LayoutFor(glm::vec2 area, int count, int columns, float cellSize, float cellGap) {
    GridLayout best;
    best.columns = std::max(1, columns);
    if (count <= 0) return best;
    // The step (a cell and its gap) that `cols` columns give in the area, at
    // most the set size. n cells span n steps less one gap, and the gap
    // shrinks with the cell: n * step - step * g / (size + g).
    const float gapShare = cellGap / std::max(cellSize + cellGap, 1e-3f);
    auto fitFor = [&](int cols) {
        // Rounds up, so a partly filled last row counts as a row: 10 cells in 4 columns take 3.
        const int rows = (count + cols - 1) / cols;
        const float fit = std::min(area.x / (static_cast<float>(cols) - gapShare), area.y / (static_cast<float>(rows) - gapShare));
        return std::min(fit, cellSize + cellGap);
    };
    // The set column count when it holds the cells at their full size;
    // otherwise the count that gives the largest cells (the fewest columns
    // among equals), so a wide landscape grid takes long rows, not tiny cells.
    float bestFit = fitFor(best.columns);
    if (bestFit < cellSize + cellGap)
        for (int cols = 1; cols <= count; ++cols) {
            const float fit = fitFor(cols);
            // The small margin keeps rounding noise from moving the choice to a higher column
            // count that fits no better.
            if (fit > bestFit + 1e-3f) {
                bestFit = fit;
                best.columns = cols;
            }
        }
    // An area of zero, as when there is no grid, gives no usable fit; the cells then keep their
    // set size instead of vanishing.
    const float shrink = bestFit > 0.0f ? bestFit / (cellSize + cellGap) : 1.0f;
    best.size = cellSize * shrink;
    best.gap = cellGap * shrink;
    return best;
}

void MapController::Arrange() {
    const int count = static_cast<int>(m_Cells.size());
    m_ArrangedFor = GridArea();
    const GridLayout layout = LayoutFor(m_ArrangedFor, count, columns, cellSize, cellGap);
    const int cols = layout.columns;
    const float step = layout.size + layout.gap;
    // The width of a full row without a trailing gap: 5 columns at step 120 and gap 20 make 580,
    // so the first cell starts at -290 and the last ends at 290. A short last row starts at the
    // same left edge.
    const float width = static_cast<float>(std::min(cols, count)) * step - layout.gap;
    for (int n = 1; n <= count; ++n) {
        engine::GameObject* cell = m_Cells[static_cast<size_t>(n - 1)].get();
        // A destroyed cell leaves its place empty; the others do not move up.
        if (!cell) continue;
        const int row = (n - 1) / cols, col = (n - 1) % cols;
        if (auto* rect = cell->GetComponent<engine::UiRect>()) {
            // Anchored to the grid's top centre and held by the cell's top left corner, so x runs
            // right from half the width and rows go down with negative y.
            rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
            rect->pivot = {0.0f, 1.0f};
            rect->sizeDelta = {layout.size, layout.size};
            rect->anchoredPosition = {-width * 0.5f + static_cast<float>(col) * step, -static_cast<float>(row) * step};
        }
    }
    m_ArrangedColumns = cols;
}

void MapController::LateUpdate() {
    // The window changed shape (a phone turned): the cells follow the grid.
    if (!m_Cells.empty() && GridArea() != m_ArrangedFor) Arrange();
}

bool MapController::Play(int n) {
    // A level that ChooseLevel refuses loads nothing, so this guards the call as well as the
    // locked button does.
    if (!GameController::ChooseLevel(n, CatalogueSize())) return false;
    return LoadGame();
}

bool MapController::Continue() {
    auto& store = engine::SettingsStore::Get();
    // The replay key is set to 0 and saved before the load, so the game scene starts with no
    // replay level chosen.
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
