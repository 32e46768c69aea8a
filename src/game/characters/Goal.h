#pragma once
#include "engine/core/Component.h"

namespace engine {
class InteractionSystem;
class InteractionTarget;
}  // namespace engine

// A goal that a head is brought to: the pickup goes in two steps.
class Goal : public engine::Component {
public:
    virtual void InitiatePickup() = 0;
    virtual void ContinuePickup() = 0;

protected:
    // Both hands reach for `target`, interrupting what they held. False, and
    // nothing started, without hands or a target.
    static bool ReachWithBothHands(engine::InteractionSystem* hands, engine::InteractionTarget* target);
};
