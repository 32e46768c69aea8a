#pragma once
#include <string>

namespace engine {

// A named state of an Animator and the clip it plays (an animator's own clip
// or a built-in one, by name). In data: {"name": "Idle", "clip": "Idle"}.
struct AnimatorState {
    std::string name;
    std::string clip;

    template <class F>
    static void Reflect(F& f) {
        f("name", &AnimatorState::name);
        f("clip", &AnimatorState::clip);
    }
};

}  // namespace engine
