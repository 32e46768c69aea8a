#include "slicing/SliceCharge.h"

#include <glm/glm.hpp>

#include "drawing/InkBar.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "slicing/SliceBoard.h"

void SliceCharge::OnEnable() {
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
}

void SliceCharge::OnDisable() { fingerUp_.Reset(); }

bool SliceCharge::isEmpty() const {
    const InkBar* bar = m_InkBar.get();
    return !bar || !bar->CanDraw();
}

void SliceCharge::OnFingerUp(const engine::Finger&) {
    SliceBoard* board = m_SliceBoard.get();
    InkBar* bar = m_InkBar.get();
    // A board already switched off sends no blade, so nothing is spent.
    if (!board || !board->isActiveAndEnabled() || !bar || !bar->CanDraw()) return;
    // The line as the board cuts it: flattened onto the gameplay plane. The
    // points are final by the lift, whether the board has handled it yet or not.
    glm::vec2 start(board->lineStartPosition());
    glm::vec2 end(board->lineEndPosition());
    if (glm::distance(start, end) <= 0.0f) return;
    ++m_SwipesSpent;
    bar->RegisterInkLength(static_cast<float>(m_SwipesSpent));
}

void SliceCharge::LateUpdate() {
    SliceBoard* board = m_SliceBoard.get();
    if (board && board->enabled() && isEmpty()) board->SetEnabled(false);
}
