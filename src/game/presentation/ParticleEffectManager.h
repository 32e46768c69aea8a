#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

// Play, stop and instantiate-once for a particle effect referred to
// directly, not by name through the particle manager. An object without a
// particle effect, or no object at all, is left alone.
class ParticleEffectManager : public engine::Component {
public:
    // Set by the first InstantiateAndPlayOnce, never reset.
    bool playedOnce = false;

    template <class F>
    static void Reflect(F& f) {
        f("playedOnce", &ParticleEffectManager::playedOnce);
    }

    // Starts the particle effect of `particleObject`.
    static void Play(engine::GameObject* particleObject);
    // Stops its emission; the particles out already finish their lives.
    static void Stop(engine::GameObject* particleObject);
    // The first call only: a copy of the template at the top of the scene, at
    // position + delta, playing. Every later call does nothing.
    void InstantiateAndPlayOnce(const engine::TemplateRef& particleObject, const glm::vec3& position,
                                const glm::vec3& delta);
};
