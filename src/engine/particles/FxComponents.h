#pragma once

namespace engine {

// Registers the effect components by the names data files use:
// ParticleSystem, AudioSource and Animator.
void RegisterFxComponents();

}  // namespace engine
