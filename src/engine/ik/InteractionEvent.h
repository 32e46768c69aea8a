#pragma once
#include <string>

namespace engine {

// A named moment of a reach towards an InteractionTarget: {"name":
// "ContinueInteraction", "at": 0.8}, `at` the fraction of the reach's time
// (0 to 1) at which it fires.
struct InteractionEvent {
    std::string name;
    float at = 1.0f;

    template <class F>
    static void Reflect(F& f) {
        f("name", &InteractionEvent::name);
        f("at", &InteractionEvent::at);
    }
};

}  // namespace engine
