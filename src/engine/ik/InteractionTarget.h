#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ik/Effector.h"
#include "engine/ik/InteractionEvent.h"

namespace engine {

class Transform;

// Something a character's hands take hold of. Each hand goes to its own
// point, `leftHandTarget` / `rightHandTarget` (objects of the target's tree,
// usually children placed where the fingers go; without one, the target's
// own object), taking `reachDuration` seconds to get there. Its `events`
// fire at their point of the reach: the game listens by name. The
// InteractionSystem fires each event once per interaction session.
class InteractionTarget : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("leftHandTarget", &InteractionTarget::leftHandTarget_);
        f("rightHandTarget", &InteractionTarget::rightHandTarget_);
        f("reachDuration", &InteractionTarget::reachDuration_);
        f("events", &InteractionTarget::events_);
    }

    // Where the effector's hand goes (the target's own Transform when it has no point).
    Transform& HandPoint(Effector which) const;
    void SetHandPoint(Effector which, GameObject* point);
    // Seconds.
    float reachDuration() const { return reachDuration_; }
    void SetReachDuration(float seconds) { reachDuration_ = seconds; }
    const std::vector<InteractionEvent>& events() const { return events_; }
    void SetEvents(std::vector<InteractionEvent> events) { events_ = std::move(events); }

    // Called each time the event of this name fires. Listeners may destroy
    // the target, the character, or stop the interaction. Heard while the
    // subscription lives; destroying the target drops every listener.
    Subscription AddListener(const std::string& event, std::function<void()> listener);
    // Calls the listeners of `event`, in the order they were added.
    void Raise(const std::string& event);

    void OnDestroy() override;

private:
    ObjectRef leftHandTarget_;
    ObjectRef rightHandTarget_;
    float reachDuration_ = 0.35f;
    std::vector<InteractionEvent> events_;
    std::map<std::string, Signal<>, std::less<>> listeners_;  // by event name
};

}  // namespace engine
