#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/gui/UiText.h"

// The hint ladder. After HINT_AFTER_FAILURES failed attempts at a level that
// has a reference solution, a "Hint" button shows; pressing it pays
// HINT_PRICE coins (once an attempt: pressing again in the same attempt shows
// it again for free) and shows a ghost of the solution's first stroke for
// GHOST_SECONDS: a dashed line in ghostColor over a pale outline, readable on
// any sky and never taken for a drawn line. From WHOLE_AFTER_FAILURES failures on, the ghost is the
// whole solution. With too few coins the button says so and does nothing.
class HintController : public engine::Component {
public:
    engine::ObjectRef m_HintButton;
    engine::Ref<engine::UiText> m_Label;
    glm::vec4 ghostColor{0.16f, 0.18f, 0.36f, 0.8f};
    float ghostWidth = 0.22f;
    // The pale edge round each dash, and the dashes' lengths along the stroke
    // (world units, drawn and left out).
    glm::vec4 ghostOutlineColor{1.0f, 1.0f, 1.0f, 0.8f};
    float ghostOutlineWidth = 0.38f;
    float ghostDash = 0.5f;
    float ghostGap = 0.3f;

    // `points` cut into dashes of `dash` length with `gap` between them, each
    // dash the points along it; a stroke shorter than a dash is one dash.
    static std::vector<std::vector<glm::vec2>> Dashes(const std::vector<glm::vec2>& points, float dash, float gap);

    static constexpr int HINT_AFTER_FAILURES = 2;
    static constexpr int WHOLE_AFTER_FAILURES = 4;
    static constexpr int HINT_PRICE = 1;
    static constexpr float GHOST_SECONDS = 4.0f;

    void Start() override;
    void OnDisable() override;

    // What the player sees and has done, for the summary and the tests.
    bool HasSolution() const { return m_HasSolution; }
    int Failures() const { return m_Failures; }
    bool ButtonShown() const;
    // How much of the solution a press shows: "first" or "whole".
    std::string Depth() const { return m_Failures >= WHOLE_AFTER_FAILURES ? "whole" : "first"; }
    bool Paid() const { return m_Paid; }
    // The ghost on screen now: "none", "first" or "whole", and its strokes.
    const std::string& Showing() const { return m_Showing; }
    int GhostStrokes() const;
    std::string Label() const;

    // The button's press: false when nothing is shown (no solution, too few coins).
    bool Press();

    template <class F>
    static void Reflect(F& f) {
        f("m_HintButton", &HintController::m_HintButton);
        f("m_Label", &HintController::m_Label);
        f("ghostColor", &HintController::ghostColor);
        f("ghostWidth", &HintController::ghostWidth);
        f("ghostOutlineColor", &HintController::ghostOutlineColor);
        f("ghostOutlineWidth", &HintController::ghostOutlineWidth);
        f("ghostDash", &HintController::ghostDash);
        f("ghostGap", &HintController::ghostGap);
    }

private:
    void Refresh();
    void ClearGhost();
    engine::Routine HideAfter(float seconds, int show);

    bool m_HasSolution = false;
    int m_Failures = 0;
    bool m_Paid = false;
    std::string m_Showing = "none";
    int m_ShowCount = 0;
    std::vector<engine::ObjectRef> m_Ghost;
    engine::Subscription click_, coins_;
};
