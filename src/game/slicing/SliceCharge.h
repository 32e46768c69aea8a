#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class InkBar;
class SliceBoard;
namespace engine {
struct Finger;
}

// The blade's charge, shown by the level's ink bar: a slice level's ink is
// its number of swipes. Every swipe the board sends the blade along (a lift
// that leaves a line of some length) spends one; with no charge left the
// board is switched off, so a further swipe cuts nothing.
class SliceCharge : public engine::Component {
public:
    engine::Ref<SliceBoard> m_SliceBoard;
    engine::Ref<InkBar> m_InkBar;

    void OnEnable() override;
    void OnDisable() override;
    // Switches the board off once the charge is spent. Run after the frame's
    // finger events, so the swipe that spends the last unit still cuts
    // whichever order the lift reaches the board and this charge.
    void LateUpdate() override;

    void OnFingerUp(const engine::Finger& finger);

    int swipesSpent() const { return m_SwipesSpent; }
    // No swipe is left to spend.
    bool isEmpty() const;

    template <class F>
    static void Reflect(F& f) {
        f("m_SliceBoard", &SliceCharge::m_SliceBoard);
        f("m_InkBar", &SliceCharge::m_InkBar);
    }

private:
    int m_SwipesSpent = 0;
    engine::Subscription fingerUp_;
};
