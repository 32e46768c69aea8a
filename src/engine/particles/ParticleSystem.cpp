/*
 * Moves live particles and emits new ones in world space. Play only arms a cycle; the burst and
 * the steady flow come from later Simulate calls, which pass through Emit for the particle limit
 * and EmitOne for the random start values. Each step handles old particles before new ones, so a
 * new particle is first moved and aged in the step after its birth. Play and Stop switch emission
 * alone, and live particles carry on either way unless cleared.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr int kMaxCyclesPerStep = 64;  // a long frame and a tiny looping cycle cannot spin
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Playing twice does not restart the cycle or repeat its burst. After a Stop, Play begins a
    // fresh cycle but continues the random sequence, since seeded_ stays set.
    if (emitting_) return;
    emitting_ = true;
    cycleStarted_ = false;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    // A lifetime of zero or less counts as fully faded, which also avoids the division.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

void ParticleSystem::Simulate(float dt, const glm::vec3& gravity) {
    if (dt < 0.0f) dt = 0.0f;
    const glm::vec3 g = gravity * gravityModifier;
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        // Velocity is updated first and the new value moves the particle, so gravity already shows
        // in the position within the same step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    if (!emitting_) return;
    if (!seeded_) {
        // Going through uint32_t keeps a negative seed from being sign-extended: -1 becomes
        // 4294967295.
        random_.Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
        seeded_ = true;
    }
    if (!cycleStarted_) {
        cycleStarted_ = true;
        Emit(burstCount);
    }
    // This also holds when looping: a zero-length cycle would use up no time in the loop below and
    // would just repeat its burst up to the cycle limit.
    if (duration <= 0.0f) {  // a burst and nothing more
        emitting_ = false;
        return;
    }
    float remaining = dt;
    for (int cycles = 0; emitting_ && remaining > 0.0f && cycles < kMaxCyclesPerStep;) {
        const float left = duration - cycleTime_;
        // Splits the step at cycle ends. With duration 1, cycleTime_ 0.9 and dt 0.3, the first
        // pass uses 0.1 and ends the cycle; when looping, the burst follows and the second pass
        // spends the other 0.2. Time left after kMaxCyclesPerStep cycles is dropped.
        const bool endsCycle = remaining >= left;
        const float step = endsCycle ? left : remaining;
        rateCarry_ += std::max(0.0f, rateOverTime) * step;
        // The fraction is kept for later steps, so slow rates still emit: 10 per second at dt
        // 0.016 adds 0.16 a step, giving the first particle on the seventh step with 0.12 carried
        // over.
        const int n = static_cast<int>(std::floor(rateCarry_));
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ = endsCycle ? duration : cycleTime_ + step;
        remaining = endsCycle ? remaining - step : 0.0f;
        if (endsCycle) {
            if (looping) {
                cycleTime_ = 0.0f;
                ++cycles;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are lost, not postponed, as the caller has already taken them off
    // rateCarry_. A negative count emits nothing.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    glm::vec3 offset{0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    switch (shape) {
        case ParticleShape::Point: direction = random_.OnUnitSphere(); break;
        case ParticleShape::Circle: {
            const float a = kTwoPi * random_.Value();
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float r = radius * std::sqrt(random_.Value());
            direction = {std::cos(a), std::sin(a), 0.0f};
            offset = direction * r;
            break;
        }
        case ParticleShape::Cone: {
            const float a = kTwoPi * random_.Value();
            const float r = radius * std::sqrt(random_.Value());
            offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
            // Uniform over the cap of directions within `angle` of +y.
            const float cosMax = std::cos(std::clamp(angle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f);
            // c is the cosine of the tilt from +y, drawn evenly between cosMax and 1. An angle of
            // 0 gives c = 1, straight up; 90 gives the upper half sphere.
            const float c = 1.0f - random_.Value() * (1.0f - cosMax);
            const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
            const float b = kTwoPi * random_.Value();
            direction = {s * std::cos(b), c, s * std::sin(b)};
            break;
        }
        case ParticleShape::Sphere: {
            direction = random_.OnUnitSphere();
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly.
            offset = direction * (radius * std::cbrt(random_.Value()));
            break;
        }
    }
    // Only position and rotation are applied; the object's scale changes neither radius nor speed.
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    Particle p;
    p.position = t.position() + rotation * offset;
    p.velocity = rotation * direction * random_.Range(startSpeedMin, startSpeedMax);
    p.lifetime = startLifetime;
    p.size = random_.Range(startSizeMin, startSizeMax);
    particles_.push_back(p);
}

}  // namespace engine
