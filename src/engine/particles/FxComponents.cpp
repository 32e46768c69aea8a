#include "engine/particles/FxComponents.h"

// GCC 12 at -O2 and above reports a false -Wrestrict inside std::string for
// the "[" + index + "]" of the list reader in Serial.h (GCC bug 105329),
// instantiated here for the animator's lists.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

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
