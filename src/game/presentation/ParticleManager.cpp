/*
 * Turns effect names into running particle copies. Awake builds a lookup table from the configured
 * rows, and each play request finds its row there, settles on a template from the row or the
 * current palette, then places, records and starts a new copy. Delayed requests wait in a
 * coroutine and then take the same path, so they look up row and palette when they fire, not when
 * they were asked for.
 */
#include "presentation/ParticleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/Recorder.h"
#include "presentation/PaletteManager.h"

void ParticleManager::Awake() {
    SingletonInstance<ParticleManager>::Awake();
    m_Particles.clear();
    for (const auto& row : particlesConfiguration) {
        // The table keeps copies of the rows, so later changes to particlesConfiguration have no
        // effect until Awake runs again. With rows A, B, A, C the first A and B are kept, and C is
        // dropped along with the second A.
        if (!m_Particles.emplace(row.particle, row).second) {
            // A value in two rows: registration stops at the second.
            engine::Log::Error("ParticleManager: " + std::string(engine::EnumName(row.particle)) +
                               " stands in two rows; the rows from there on are not registered");
            break;
        }
    }
}

void ParticleManager::PlayParticle(Particles particle, const glm::vec3& position, std::optional<glm::quat> rotation,
                                   std::optional<glm::vec3> localScale) {
    const std::string name(engine::EnumName(particle));
    auto it = m_Particles.find(particle);
    if (it == m_Particles.end()) {
        engine::Log::Error("ParticleManager: no row for " + name);
        return;
    }
    const Config& row = it->second;
    engine::TemplateRef effect = row.particleEffect;
    if (row.shouldLookInPalette) {
        auto* palettes = Velmo::Tech::PaletteManager::Instance();
        // The palette's template replaces the row's own, which is not used as a fallback; the
        // row's positionOffset still applies.
        effect = palettes ? palettes->ParticleTemplateFromPalette(particle) : nullptr;
        if (!effect) {
            engine::Log::Error("ParticleManager: the palette in force has no effect for " + name);
            return;
        }
    }
    if (!effect) {
        engine::Log::Error("ParticleManager: the row for " + name + " has no effect");
        return;
    }
    engine::GameObject* copy = effect->Instantiate(runtime());
    copy->transform().SetPosition(position + row.positionOffset);
    // Without a value the copy keeps the rotation, and likewise the scale, that its template gave
    // it.
    if (rotation) copy->transform().SetRotation(*rotation);
    if (localScale) copy->transform().SetLocalScale(*localScale);
    const glm::vec3 at = copy->transform().position();
    engine::Recorder::Record("particles", {{"name", name}, {"time", engine::Time::time()}, {"position", {at.x, at.y, at.z}}});
    if (auto* system = copy->GetComponent<engine::ParticleSystem>()) system->Play();
}

void ParticleManager::PlayParticleAfter(Particles particle, const glm::vec3& position, float timeOffset) {
    StartCoroutine(PlayParticleAfterInternal(particle, position, timeOffset));
}

// The position is taken by value because the coroutine outlives the call, and a reference to the
// caller's vector could dangle by the time it resumes.
engine::Routine ParticleManager::PlayParticleAfterInternal(Particles particle, glm::vec3 position, float timeOffset) {
    // Never within the call itself: at the earliest, the next resume point.
    if (timeOffset > 0.0f)
        co_await engine::WaitForSeconds{timeOffset};
    else
        co_await engine::NextFrame{};
    PlayParticle(particle, position);
}
