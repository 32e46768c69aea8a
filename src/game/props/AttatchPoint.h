#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// A point where a drawn chain passing nearby is hinged; RB is the body it is
// hinged to. Marks a scene object tagged "AttatchPoint".
class AttatchPoint : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> RB;

    template <class F>
    static void Reflect(F& f) {
        f("RB", &AttatchPoint::RB);
    }
};
