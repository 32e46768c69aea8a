#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/gui/UiText.h"

// The level map: a cell for every level of the edition's catalogue with its
// best stars, the levels beyond the furthest one reached locked, and the total
// of stars. Tapping an open cell plays that level (GameController::ChooseLevel)
// in the game scene; the furthest level reached is never lost by it. The cells
// fill the grid's area in rows, as many columns as make them largest there.
class MapController : public engine::Component {
public:
    // Where the cells go, and what one looks like: a UiRect, UiImage and
    // UiButton with "Number" and "Stars" labels.
    engine::ObjectRef m_Grid;
    engine::TemplateRef m_CellTemplate;
    engine::Ref<engine::UiText> m_Total;
    // "Play": goes on at the furthest level reached (a replay in progress ends).
    engine::ObjectRef m_PlayButton;
    int columns = 5;
    float cellSize = 88.0f;
    float cellGap = 12.0f;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The levels of the edition's catalogue: the live game manager's, or,
    // when the map comes first (from the splash), its game scene's.
    int CatalogueSize() const;
    int TotalStars() const { return m_TotalStars; }
    // Plays catalogue level n when it is open; false when it is locked.
    bool Play(int n);
    // Plays on at the furthest level reached (the level counter).
    bool Continue();

    template <class F>
    static void Reflect(F& f) {
        f("m_Grid", &MapController::m_Grid);
        f("m_CellTemplate", &MapController::m_CellTemplate);
        f("m_Total", &MapController::m_Total);
        f("m_PlayButton", &MapController::m_PlayButton);
        f("columns", &MapController::columns);
        f("cellSize", &MapController::cellSize);
        f("cellGap", &MapController::cellGap);
    }

    static std::string StarsText(int stars);

    // How the cells sit in a grid area of `area` reference pixels: the set
    // column count while it holds them at their set size, otherwise the
    // count that gives the largest cells, shrunk (gaps with them) to fit.
    struct GridLayout {
        int columns = 1;
        float size = 0.0f;
        float gap = 0.0f;
    };
    static GridLayout LayoutFor(glm::vec2 area, int count, int columns, float cellSize, float cellGap);
    // The column count the cells are laid out in now.
    int columnsShown() const { return m_ArrangedColumns; }

private:
    void Fill();
    // Places the cells in the grid's area as it is laid out now; again
    // whenever that area changes (the window turned or resized).
    void Arrange();
    glm::vec2 GridArea() const;
    bool LoadGame();
    int m_TotalStars = 0;
    std::vector<engine::ObjectRef> m_Cells;
    glm::vec2 m_ArrangedFor{0.0f};
    int m_ArrangedColumns = 0;
    std::vector<engine::Subscription> m_Clicks;
};
