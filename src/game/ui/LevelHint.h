#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class UiText;
}

// The level's one-line hint (its hintText) on the game canvas: shown when the
// level opens, at the top of the play area under the top bar, and put away at
// the first finger down anywhere, as the gesture hand is. Where a head or a
// body stands under that place the hint goes to the bottom of the play area,
// over the bottom bar, unless something stands there too; at the top it goes
// below the paid hint's button while that is shown. It keeps clear of the
// level's hazards and props (spikes, rocks, no-win zones, balloons, hooks)
// as well: of the spots without a figure under them it takes the first
// (top, bottom, then, in a window wide enough, a narrow column at the left or
// the right edge) that covers no hazard, else the one that covers least. A level without a
// hint shows nothing. Every load of a level shows its hint again (a retry
// too), so a player back from a break still reads it.
class LevelHint : public engine::Component {
public:
    enum class Place { Top, Bottom, Left, Right };

    // Characters a line of the hint holds before it breaks at a space.
    static constexpr size_t LINE_LENGTH = 36;
    // The same for the narrow column at a side of a wide window.
    static constexpr size_t SIDE_LINE_LENGTH = 16;

    // The hint's box (inactive until shown): anchored and sized by this
    // component, with the label inside it.
    engine::ObjectRef m_Panel;
    engine::Ref<engine::UiText> m_Label;
    // A button under the top bar (the paid hint's) that the box, placed at
    // the top, moves down below while it is shown.
    engine::ObjectRef m_KeepClearOf;
    // Reference pixels: the box's width, its top edge below the canvas top,
    // its bottom edge above the canvas bottom, the height of a line, the room
    // above and below the lines, and the room kept clear around a head or a
    // body.
    float m_Width = 500.0f;
    float m_TopOffset = 164.0f;
    float m_BottomOffset = 104.0f;
    float m_LineHeight = 30.0f;
    float m_Padding = 10.0f;
    float m_Clearance = 12.0f;
    // Reference pixels: the width of the side column and its room from the
    // canvas edge.
    float m_SideWidth = 250.0f;
    float m_SideMargin = 16.0f;

    template <class F>
    static void Reflect(F& f) {
        f("m_Panel", &LevelHint::m_Panel);
        f("m_Label", &LevelHint::m_Label);
        f("m_KeepClearOf", &LevelHint::m_KeepClearOf);
        f("m_Width", &LevelHint::m_Width);
        f("m_TopOffset", &LevelHint::m_TopOffset);
        f("m_BottomOffset", &LevelHint::m_BottomOffset);
        f("m_LineHeight", &LevelHint::m_LineHeight);
        f("m_Padding", &LevelHint::m_Padding);
        f("m_Clearance", &LevelHint::m_Clearance);
        f("m_SideWidth", &LevelHint::m_SideWidth);
        f("m_SideMargin", &LevelHint::m_SideMargin);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    // The level's hint text (empty for none), whether it was shown when the
    // level opened, whether it is on screen now, and where it sits.
    const std::string& text() const { return text_; }
    bool wasShown() const { return shown_; }
    bool isVisible() const;
    Place place() const { return place_; }
    // "top", "bottom", "left" or "right".
    static const char* PlaceName(Place place);

    // `text` broken into lines of at most `lineLength` characters at spaces
    // (a longer word keeps a line of its own).
    static std::string Wrap(std::string_view text, size_t lineLength);

private:
    void Hide();
    void PlaceBox();
    // Whether a head or a body covers the band [top, bottom] of reference
    // pixels from the canvas top.
    bool Covered(float top, float bottom) const;
    // The screen area, in pixels, of the rectangle `box` (screen pixels) that
    // the level's hazards and props cover.
    float PropsCovered(const glm::vec4& box) const;
    // Whether a head or a body is inside the rectangle `box` (screen pixels).
    bool FigureInside(const glm::vec4& box) const;
    // The box's top edge below the canvas top: m_TopOffset, or below the
    // kept-clear button when it is shown across the box's width.
    float TopOffset() const;

    std::string text_;
    bool shown_ = false;
    bool placed_ = false;
    bool clearOfShown_ = false;  // the kept-clear button's state at the last placing
    int lines_ = 1;
    std::string wrapped_, wrappedSide_;
    Place place_ = Place::Top;
    engine::Subscription fingerDown_;
};
