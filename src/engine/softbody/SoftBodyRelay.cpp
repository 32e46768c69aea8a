/*
 * Passes a sub-body's collision and trigger callbacks to the owning soft body, looked up through
 * the Ref on each call; a null owner drops the report.
 */
#include "engine/softbody/SoftBodyRelay.h"

#include "engine/softbody/SoftBody.h"

namespace engine {

SoftBody* SoftBodyRelay::owner() const { return owner_.get(); }

void SoftBodyRelay::SetOwner(SoftBody* owner) { owner_ = Ref<SoftBody>(owner); }

void SoftBodyRelay::OnCollisionEnter(const Collision& collision) {
    if (SoftBody* s = owner_.get()) s->DeliverContact(collision);
}

void SoftBodyRelay::OnTriggerEnter(Collider& other) {
    if (SoftBody* s = owner_.get()) s->DeliverTrigger(other);
}

}  // namespace engine
