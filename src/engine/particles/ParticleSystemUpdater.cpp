/*
 * Steps the active particle systems after Update and copies their particles into the shared
 * billboard list at Draw. An inactive system is skipped in both, so its particles freeze unseen
 * and resume when it is active again.
 */
#include "engine/particles/ParticleSystemUpdater.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawLists.h"

namespace engine {

void ParticleSystemUpdater::AfterUpdate() {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    const float dt = Time::deltaTime();
    for (ParticleSystem* ps : rt->FindAll<ParticleSystem>())
        if (ps->isActiveAndEnabled()) ps->Simulate(dt, gravity_);
}

void ParticleSystemUpdater::Draw() {
    auto& out = DrawLists::Billboards();
    // Cleared before the early return, so billboards from an earlier frame do not linger when
    // nothing is to be drawn.
    out.clear();
    Runtime* rt = Runtime::Current();
    if (!rt || !DrawLists::Drawn()) return;
    for (ParticleSystem* ps : rt->FindAll<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled()) continue;
        for (const Particle& p : ps->particles()) {
            Billboard b;
            b.position = p.position;
            b.size = p.size;
            b.color = ps->ColorOf(p);
            out.push_back(b);
        }
    }
}

}  // namespace engine
