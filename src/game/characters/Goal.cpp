/*
 * Starts the two-handed reach for both kinds of goal; its result tells the caller whether to
 * continue the pickup itself.
 */
#include "characters/Goal.h"

#include "engine/ik/InteractionSystem.h"

bool Goal::ReachWithBothHands(engine::InteractionSystem* hands, engine::InteractionTarget* target) {
    if (!hands || !target) return false;
    hands->StartInteraction(engine::Effector::LeftHand, target, true);
    hands->StartInteraction(engine::Effector::RightHand, target, true);
    return true;
}
