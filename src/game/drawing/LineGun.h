#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class ParticleSystem;
struct Finger;
}  // namespace engine

// An emitter that plays its particle effect while a finger is down and turns
// to face a target object, world up kept up, every frame the target is
// active; otherwise it keeps its last orientation. Finger downs and ups are
// not paired per finger: the first lift of two fingers stops the effect.
class LineGun : public engine::Component {
public:
    engine::ObjectRef m_LookAtTarget;
    engine::Ref<engine::ParticleSystem> m_LineParticle;

    template <class F>
    static void Reflect(F& f) {
        f("m_LookAtTarget", &LineGun::m_LookAtTarget);
        f("m_LineParticle", &LineGun::m_LineParticle);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

private:
    engine::Subscription fingerDown_, fingerUp_;
};
