#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// Lifts what is hinged to it once a chain is tied to it: the lift climbs to
// its maximum by a fixed amount each physics step.
class Balloon : public engine::Component {
public:
    static constexpr float FORCE_STEP = 7.0f;

    float m_MaxForce = 700.0f;
    float m_CurrentForce = 300.0f;

    void Start() override;
    void FixedUpdate() override;
    void MoveUp();
    engine::Rigidbody* rigidbody() const;

    template <class F>
    static void Reflect(F& f) {
        f("m_MaxForce", &Balloon::m_MaxForce);
        f("m_CurrentForce", &Balloon::m_CurrentForce);
    }

private:
    engine::Ref<engine::Rigidbody> m_RB;
};
