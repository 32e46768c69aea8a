/*
 * Passes a component's requests for timing, routines and enabling on to the runtime, reached
 * through the owning object. Except for SetEnabled and TypeName, these methods need an owner to be
 * set already.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }

std::string Component::TypeName() const { return ComponentRegistry::Get().NameOf(*this); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner, or once destroyed, only the flag changes and the runtime is not told.
    if (owner_ && !destroyed_) runtime().RefreshComponent(*this);
}

void Component::StartCoroutine(Routine routine) { runtime().StartRoutine(*this, std::move(routine)); }
void Component::StopAllCoroutines() { runtime().StopRoutines(*this); }
void Component::Invoke(std::function<void()> call, float delay) {
    // The fixed -1 stands where InvokeRepeating passes its rate, as this call is meant to run
    // once.
    runtime().AddInvoke(*this, std::move(call), delay, -1.0f);
}
void Component::InvokeRepeating(std::function<void()> call, float delay, float rate) {
    runtime().AddInvoke(*this, std::move(call), delay, rate);
}
void Component::CancelInvoke() { runtime().CancelInvokes(*this); }

}  // namespace engine
