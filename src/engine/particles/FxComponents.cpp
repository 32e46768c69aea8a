/*
 * Registers three component types with the global registry in one call, which has to come before
 * anything looks them up there.
 */
#include "engine/particles/FxComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterFxComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<ParticleSystem>();
    r.Register<AudioSource>();
    r.Register<Animator>();
}

}  // namespace engine
