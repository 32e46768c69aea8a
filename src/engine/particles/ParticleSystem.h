#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/particles/ParticleShape.h"

namespace engine {

// A particle effect: a burst at the start of each cycle and a steady rate
// over `duration` seconds, repeating when looping. Particles live in world
// space (they stay where they were emitted when the object moves), fall with
// gravity * gravityModifier and fade from startColor to endColor over their
// life. Simulated by the ParticleSystemUpdater in scaled game time.
// Effects are templates: instantiate, play (playOnAwake), and remove once
// isPlaying() turns false.
class ParticleSystem : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("burstCount", &ParticleSystem::burstCount);
        f("rateOverTime", &ParticleSystem::rateOverTime);
        f("duration", &ParticleSystem::duration);
        f("looping", &ParticleSystem::looping);
        f("startLifetime", &ParticleSystem::startLifetime);
        f("startSpeedMin", &ParticleSystem::startSpeedMin);
        f("startSpeedMax", &ParticleSystem::startSpeedMax);
        f("startSizeMin", &ParticleSystem::startSizeMin);
        f("startSizeMax", &ParticleSystem::startSizeMax);
        f("startColor", &ParticleSystem::startColor);
        f("endColor", &ParticleSystem::endColor);
        f("gravityModifier", &ParticleSystem::gravityModifier);
        f("shape", &ParticleSystem::shape);
        f("radius", &ParticleSystem::radius);
        f("angle", &ParticleSystem::angle);
        f("maxParticles", &ParticleSystem::maxParticles);
        f("playOnAwake", &ParticleSystem::playOnAwake);
        f("seed", &ParticleSystem::seed);
    }

    int burstCount = 0;          // particles at the start of each cycle
    float rateOverTime = 10.0f;  // particles per second during a cycle
    float duration = 1.0f;       // seconds of one cycle
    bool looping = false;
    float startLifetime = 1.0f;  // seconds
    float startSpeedMin = 1.0f;
    float startSpeedMax = 2.0f;
    float startSizeMin = 0.1f;
    float startSizeMax = 0.2f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f;
    ParticleShape shape = ParticleShape::Point;
    float radius = 0.0f;
    float angle = 25.0f;  // cone half-angle in degrees
    int maxParticles = 1000;
    bool playOnAwake = true;
    int seed = 1;  // the random sequence; read when the system first emits

    // Starts emitting (a new cycle) unless already emitting.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emitting, or with live particles.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour of a particle now (faded over its life).
    glm::vec4 ColorOf(const Particle& p) const;

    // One step of dt seconds under world gravity (called by the updater):
    // particles age and move, the dead go, then this step's new ones are emitted.
    void Simulate(float dt, const glm::vec3& gravity);

    void Awake() override;

private:
    void Emit(int count);
    void EmitOne();

    std::vector<Particle> particles_;
    ParticleRandom random_;
    bool seeded_ = false;
    bool emitting_ = false;
    bool cycleStarted_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
};

}  // namespace engine
