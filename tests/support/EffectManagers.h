#pragma once
// The sound and particle managers a test scene needs for the effects it
// checks, made the way the game scene holds them.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"

// A sound manager that plays the slice sound (its clip named "Slice").
inline SoundManager* AddSliceSoundManager(engine::Runtime& rt) {
    engine::GameObject* o = rt.CreateObject("SoundManager");
    o->SetActive(false);
    o->AddComponent<engine::AudioSource>();
    auto* sound = o->AddComponent<SoundManager>();
    sound->audioConfiguration = {{Sounds::SliceSound, "Slice"}};
    o->SetActive(true);
    return sound;
}

// A particle manager that knows these effects, each by its shipped
// "Effect_<name>" template.
inline ParticleManager* AddParticleManager(engine::Runtime& rt, std::initializer_list<Particles> effects) {
    engine::GameObject* o = rt.CreateObject("ParticleManager");
    o->SetActive(false);
    std::vector<ParticleManager::Config> rows;
    for (Particles p : effects) {
        ParticleManager::Config row;
        row.particle = p;
        row.particleEffect = engine::Assets::LoadTemplate("Effect_" + std::string(engine::EnumName(p)));
        rows.push_back(row);
    }
    auto* particles = o->AddComponent<ParticleManager>();
    particles->particlesConfiguration = rows;
    o->SetActive(true);
    return particles;
}
