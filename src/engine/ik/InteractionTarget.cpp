#include "engine/ik/InteractionTarget.h"

#include <algorithm>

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

int InteractionTarget::AddListener(const std::string& event, std::function<void()> listener) {
    const int token = nextToken_++;
    listeners_.push_back({token, event, std::move(listener)});
    return token;
}

void InteractionTarget::RemoveListener(int token) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [token](const Listener& l) { return l.token == token; }),
                     listeners_.end());
}

void InteractionTarget::Raise(const std::string& event) {
    const Ref<InteractionTarget> self(this);
    // A copy: a listener may add or remove listeners, or destroy the target.
    const auto listeners = listeners_;
    for (const Listener& l : listeners) {
        if (!self) return;
        if (l.event != event) continue;
        const bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                       [&](const Listener& x) { return x.token == l.token; });
        if (still) l.call();
    }
}

}  // namespace engine
