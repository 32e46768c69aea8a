#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/gui/UiText.h"

// The hint ladder. After HINT_AFTER_FAILURES failed attempts at a level that
// has a reference solution, a "Hint" button shows; pressing it pays
// HINT_PRICE coins (once an attempt: pressing again in the same attempt shows
// it again for free) and shows a faint ghost of the solution's first stroke
// for GHOST_SECONDS. From WHOLE_AFTER_FAILURES failures on, the ghost is the
// whole solution. With too few coins the button says so and does nothing.
class HintController : public engine::Component {
public:
    engine::ObjectRef m_HintButton;
    engine::Ref<engine::UiText> m_Label;
    glm::vec4 ghostColor{0.3f, 0.3f, 0.45f, 0.35f};
    float ghostWidth = 0.3f;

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
