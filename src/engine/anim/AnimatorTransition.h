#pragma once
#include <string>

namespace engine {

// A move to state `to` when `trigger` is set: from state `from`, or from any
// other state when `from` is empty. `duration` seconds of cross-fade.
// In data: {"from": "Idle", "to": "Dance", "trigger": "Win", "duration": 0.2}.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    float duration = 0.1f;

    template <class F>
    static void Reflect(F& f) {
        f("from", &AnimatorTransition::from);
        f("to", &AnimatorTransition::to);
        f("trigger", &AnimatorTransition::trigger);
        f("duration", &AnimatorTransition::duration);
    }
};

}  // namespace engine
