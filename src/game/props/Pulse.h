#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

// Breathes its object's scale: up to one size, down to another, over and
// over. Both sizes are flat: the z scale goes to 0.
class Pulse : public engine::Component {
public:
    static constexpr int LOOP_COUNT = 1000;

    glm::vec2 scaleUpTo{1.2f, 1.2f};
    float scaleUpTime = 0.5f;
    glm::vec2 scaleDownTo{1.0f, 1.0f};
    float scaleDownTime = 0.5f;

    void Start() override;
    const engine::Sequence& sequence() const { return sequence_; }

    template <class F>
    static void Reflect(F& f) {
        f("scaleUpTo", &Pulse::scaleUpTo);
        f("scaleUpTime", &Pulse::scaleUpTime);
        f("scaleDownTo", &Pulse::scaleDownTo);
        f("scaleDownTime", &Pulse::scaleDownTime);
    }

private:
    engine::Sequence sequence_;
};
