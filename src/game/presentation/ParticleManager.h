#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Template.h"
#include "framework/SingletonInstance.h"
#include "presentation/Effects.h"

// Plays particle effects by name: each request instantiates the effect's
// template at a point and starts it; effects remove themselves when done.
class ParticleManager : public SingletonInstance<ParticleManager> {
public:
    struct Config {
        Particles particle = Particles::Confetti;
        engine::TemplateRef particleEffect;  // a template whose root holds a ParticleSystem
        glm::vec3 positionOffset{0.0f};
        bool shouldLookInPalette = false;
        template <class F>
        static void Reflect(F& f) {
            f("particle", &Config::particle);
            f("particleEffect", &Config::particleEffect);
            f("positionOffset", &Config::positionOffset);
            f("shouldLookInPalette", &Config::shouldLookInPalette);
        }
    };

    std::vector<Config> particlesConfiguration;

    void PlayParticle(Particles particle, const glm::vec3& position, std::optional<glm::quat> rotation = std::nullopt,
                      std::optional<glm::vec3> localScale = std::nullopt);
    void PlayParticleAfter(Particles particle, const glm::vec3& position, float timeOffset);

    template <class F>
    static void Reflect(F& f) {
        f("particlesConfiguration", &ParticleManager::particlesConfiguration);
    }

protected:
    void Awake() override;

private:
    engine::Routine PlayParticleAfterInternal(Particles particle, glm::vec3 position, float timeOffset);
    std::map<Particles, Config> m_Particles;
};
