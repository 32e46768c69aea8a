/*
 * Picks the transform each hand reaches for and keeps one signal per event name, so the game can
 * subscribe by name and Raise can reach those listeners.
 */
#include "engine/ik/InteractionTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Transform& InteractionTarget::HandPoint(Effector which) const {
    const ObjectRef& point = which == Effector::LeftHand ? leftHandTarget_ : rightHandTarget_;
    if (GameObject* o = point.get()) return o->transform();
    return transform();
}

void InteractionTarget::SetHandPoint(Effector which, GameObject* point) {
    (which == Effector::LeftHand ? leftHandTarget_ : rightHandTarget_) = ObjectRef(point);
}

Subscription InteractionTarget::AddListener(const std::string& event, std::function<void()> listener) {
    // try_emplace leaves an existing signal alone, so later listeners of the same name join the
    // earlier ones.
    auto it = listeners_.try_emplace(event, "interaction event " + event).first;
    return it->second.Connect(std::move(listener));
}

void InteractionTarget::Raise(const std::string& event) {
    auto it = listeners_.find(event);
    // An event nobody has subscribed to has no entry and is passed over.
    if (it != listeners_.end()) it->second.Emit();
}

void InteractionTarget::OnDestroy() {
    for (auto& [name, signal] : listeners_) signal.DisconnectAll();
}

}  // namespace engine
