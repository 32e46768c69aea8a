/*
 * Moves two hands to interaction targets and back, turning and stretching an optional arm object
 * to follow each hand. A limb goes from Idle through Reaching, Holding and Releasing; Update works
 * out its pose from the start time and start pose stored when the movement began. Starting,
 * releasing and settling raise the limb's generation, which is how FireEvents notices that a
 * listener has changed the interaction. Sessions record which of a target's events have fired and
 * are shared by both hands. Rest poses have to be captured before a hand is first moved, since a
 * release returns to them.
 */
#include "engine/ik/InteractionSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ik/InteractionTarget.h"

namespace engine {
namespace {
// Smooth in and out; exactly 0 and 1 at the ends.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// Poses are blended and stored in the parent's space, so world goals are converted first; without
// a parent the two spaces are the same.
glm::vec3 LocalPoint(const Transform& t, const glm::vec3& world) {
    return t.parent() ? t.parent()->InverseTransformPoint(world) : world;
}

glm::quat LocalRotation(const Transform& t, const glm::quat& world) {
    return t.parent() ? glm::inverse(t.parent()->rotation()) * world : world;
}

// The shortest turn from unit vector u to unit vector v; half a turn about z
// for opposite vectors in the plane.
glm::quat Between(const glm::vec3& u, const glm::vec3& v) {
    const float d = glm::dot(u, v);
    if (d >= 1.0f - 1e-6f) return {1.0f, 0.0f, 0.0f, 0.0f};
    if (d <= -1.0f + 1e-6f) {
        // Opposite vectors have no cross product to turn about, so z made perpendicular to u
        // serves as the axis, or x when u itself lies along z.
        glm::vec3 axis = glm::vec3(0.0f, 0.0f, 1.0f) - u.z * u;
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f) - u.x * u;
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(u, v);
    // The quaternion (1 + dot, cross), normalised, turns by exactly the angle between the vectors:
    // at a right angle w and the vector part both have length 1, giving 0.707 each, a turn of 90
    // degrees.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

Effector EffectorOf(int limb) { return limb == 0 ? Effector::LeftHand : Effector::RightHand; }
}  // namespace

// ------------------------------------------------------------------ set-up

GameObject* InteractionSystem::hand(Effector which) const {
    return (which == Effector::LeftHand ? leftHand_ : rightHand_).get();
}

void InteractionSystem::SetHand(Effector which, GameObject* hand) {
    (which == Effector::LeftHand ? leftHand_ : rightHand_) = ObjectRef(hand);
    Limb& l = limbs_[Index(which)];
    // The arm's rest was measured towards the old hand, so it goes too. Until CaptureRest runs
    // again, a release has no pose to return to and ends in Idle at once.
    l.hasRest = l.hasArmRest = false;
}

GameObject* InteractionSystem::arm(Effector which) const {
    return (which == Effector::LeftHand ? leftArm_ : rightArm_).get();
}

void InteractionSystem::SetArm(Effector which, GameObject* arm) {
    (which == Effector::LeftHand ? leftArm_ : rightArm_) = ObjectRef(arm);
    limbs_[Index(which)].hasArmRest = false;
}

Transform* InteractionSystem::HandTransform(int limb) const {
    GameObject* o = (limb == 0 ? leftHand_ : rightHand_).get();
    return o && !o->IsDestroyed() ? &o->transform() : nullptr;
}

Transform* InteractionSystem::ArmTransform(int limb) const {
    GameObject* o = (limb == 0 ? leftArm_ : rightArm_).get();
    return o && !o->IsDestroyed() ? &o->transform() : nullptr;
}

bool InteractionSystem::Gone(const InteractionTarget* target) { return !target || target->gameObject().IsDestroyed(); }

void InteractionSystem::Start() {
    CaptureRest(0);
    CaptureRest(1);
}

// Each rest pose is taken once and then kept, so a call made in the middle of a movement does not
// mistake the moved pose for rest.
void InteractionSystem::CaptureRest(int limb) {
    Limb& l = limbs_[limb];
    Transform* hand = HandTransform(limb);
    if (!hand) return;
    if (!l.hasRest) {
        l.hasRest = true;
        l.restPosition = hand->localPosition();
        l.restRotation = hand->localRotation();
    }
    Transform* arm = ArmTransform(limb);
    if (!arm || l.hasArmRest) return;
    // Turning an arm above its own hand would move the hand that the arm is being aimed at.
    if (hand->IsChildOf(*arm)) {
        Log::Warning("InteractionSystem on \"" + gameObject().name() + "\": the arm \"" + arm->gameObject().name() +
                     "\" holds its own hand; it is left alone");
        return;
    }
    const glm::vec3 reach = LocalPoint(*arm, hand->position()) - arm->localPosition();
    const float length = glm::length(reach);
    // A hand at the arm's pivot gives no direction to aim along and no length to divide by.
    if (length < 1e-5f) return;
    l.hasArmRest = true;
    l.armRestReach = reach;
    l.armRestRotation = arm->localRotation();
    l.armRestScale = arm->localScale();
    // The arm's own axis that points at the hand at rest.
    const glm::vec3 along = glm::abs(glm::inverse(l.armRestRotation) * (reach / length));
    // The largest component wins: (0.1, 0.9, 0.3) picks axis 1, which PlaceArm later stretches.
    l.armAxis = along.x >= along.y && along.x >= along.z ? 0 : (along.y >= along.z ? 1 : 2);
}

// ------------------------------------------------------------------ control

bool InteractionSystem::StartInteraction(Effector which, InteractionTarget* target, bool interrupt) {
    const int i = Index(which);
    Transform* hand = HandTransform(i);
    if (Gone(target) || !hand || !isActiveAndEnabled()) return false;
    Limb& l = limbs_[i];
    // A hand that is releasing, or whose target is gone, counts as free and needs no interrupt.
    if (IsInInteraction(which) && !interrupt) return false;
    // Covers a hand or arm assigned after Start.
    CaptureRest(i);
    l.phase = Phase::Reaching;
    l.target = Ref<InteractionTarget>(target);
    l.startTime = Time::time();
    l.duration = std::max(0.0f, target->reachDuration());
    // Starting from the present pose lets an interrupted movement turn to the new target without a
    // jump.
    l.fromPosition = hand->localPosition();
    l.fromRotation = hand->localRotation();
    ++l.generation;
    // An existing session is kept, so events already fired for this target do not fire again when
    // the second hand joins. The phase and target are set before this, or the clean-up below would
    // drop the new session as unused.
    if (!SessionOf(target)) sessions_.push_back({Ref<InteractionTarget>(target), {}});
    DropUnusedSessions();  // the hand's last target, if it was the last hand on it
    return true;
}

void InteractionSystem::StopInteraction(Effector which) {
    const int i = Index(which);
    const Phase p = limbs_[i].phase;
    // A release under way is left alone, as starting it again would reset its clock.
    if (p != Phase::Reaching && p != Phase::Holding) return;
    BeginRelease(i);
    DropUnusedSessions();
}

void InteractionSystem::StopAll() {
    StopInteraction(Effector::LeftHand);
    StopInteraction(Effector::RightHand);
    sessions_.clear();
}

bool InteractionSystem::IsInInteraction(Effector which) const {
    const Limb& l = limbs_[Index(which)];
    return (l.phase == Phase::Reaching || l.phase == Phase::Holding) && !Gone(l.target.get());
}

InteractionTarget* InteractionSystem::target(Effector which) const {
    return IsInInteraction(which) ? limbs_[Index(which)].target.get() : nullptr;
}

void InteractionSystem::BeginRelease(int limb) {
    Limb& l = limbs_[limb];
    Transform* hand = HandTransform(limb);
    l.target = nullptr;
    ++l.generation;
    if (!hand || !l.hasRest) {
        l.phase = Phase::Idle;
        return;
    }
    l.phase = Phase::Releasing;
    l.startTime = Time::time();
    l.duration = std::max(0.0f, releaseDuration_);
    l.fromPosition = hand->localPosition();
    l.fromRotation = hand->localRotation();
    // With no duration the hand reaches its rest pose within this call instead of at the next
    // Update.
    if (l.duration <= 0.0f) Settle(limb);
}

void InteractionSystem::Settle(int limb) {
    Limb& l = limbs_[limb];
    l.phase = Phase::Idle;
    l.target = nullptr;
    ++l.generation;
    if (Transform* hand = HandTransform(limb); hand && l.hasRest) {
        hand->SetLocalPosition(l.restPosition);
        hand->SetLocalRotation(l.restRotation);
    }
    // The phase is Idle by now, which makes PlaceArm restore the arm's rest pose rather than aim
    // it.
    PlaceArm(limb);
}

void InteractionSystem::OnDisable() {
    // Hands snap to rest here instead of easing back.
    for (int i = 0; i < 2; ++i)
        if (limbs_[i].phase != Phase::Idle) Settle(i);
    sessions_.clear();
}

// ------------------------------------------------------------------ frame

void InteractionSystem::Update() {
    const double now = Time::time();
    // Tested after listeners have run, before members are touched again.
    const Ref<InteractionSystem> self(this);
    for (int i = 0; i < 2; ++i) {
        Limb& l = limbs_[i];
        if (l.phase == Phase::Idle) continue;
        Transform* hand = HandTransform(i);
        if (!hand) {
            l.phase = Phase::Idle;
            l.target = nullptr;
            ++l.generation;
            continue;
        }
        if (l.phase == Phase::Reaching || l.phase == Phase::Holding) {
            if (Gone(l.target.get())) {
                // Falls through to the releasing step below, which in this frame leaves the hand
                // where it is; with no release duration the limb has already settled and that step
                // is skipped.
                BeginRelease(i);
            } else if (!Follow(i, now)) {
                // A listener changed things: destroyed us, or moved this hand on.
                if (!self) return;
                PlaceArm(i);
                continue;
            }
        }
        if (l.phase == Phase::Releasing) {
            const float t = l.duration > 0.0f ? std::clamp(static_cast<float>((now - l.startTime) / l.duration), 0.0f, 1.0f)
                                              : 1.0f;
            if (t >= 1.0f) {
                Settle(i);
                continue;
            }
            // Half a second into a two-second release t is 0.25 and Ease gives about 0.16, so the
            // hand has covered 16% of the way.
            const float e = Ease(t);
            hand->SetLocalPosition(glm::mix(l.fromPosition, l.restPosition, e));
            hand->SetLocalRotation(glm::slerp(l.fromRotation, l.restRotation, e));
        }
        // Comes after the hand has moved, so the arm aims at this frame's position.
        PlaceArm(i);
    }
    DropUnusedSessions();
}

bool InteractionSystem::Follow(int limb, double now) {
    Limb& l = limbs_[limb];
    InteractionTarget* target = l.target.get();
    Transform& hand = *HandTransform(limb);
    const Transform& point = target->HandPoint(EffectorOf(limb));
    // The goal is read again on each call, so a moving target is tracked both while reaching and
    // while holding.
    const glm::vec3 goal = LocalPoint(hand, point.position());
    const glm::quat goalRotation = LocalRotation(hand, point.rotation());
    float t = 1.0f;
    if (l.phase == Phase::Reaching && l.duration > 0.0f)
        t = std::clamp(static_cast<float>((now - l.startTime) / l.duration), 0.0f, 1.0f);
    if (t >= 1.0f) {
        hand.SetLocalPosition(goal);
        hand.SetLocalRotation(goalRotation);
    } else {
        const float e = Ease(t);
        hand.SetLocalPosition(glm::mix(l.fromPosition, goal, e));
        hand.SetLocalRotation(glm::slerp(l.fromRotation, goalRotation, e));
    }
    if (l.phase != Phase::Reaching) return true;
    bool changed = false;
    // Listeners run after the hand has moved and before the phase becomes Holding, so events at 1
    // still belong to the reach.
    FireEvents(limb, t, changed);
    // The limb may already belong to another interaction, or be gone, so its phase must not be
    // written here.
    if (changed) return false;
    if (t >= 1.0f) l.phase = Phase::Holding;
    return true;
}

void InteractionSystem::FireEvents(int limb, float progress, bool& changed) {
    const Ref<InteractionSystem> self(this);
    const Ref<InteractionTarget> target = limbs_[limb].target;
    const unsigned generation = limbs_[limb].generation;
    // The target, session and event list are looked up afresh on each turn, because a listener can
    // destroy the target, drop the session or alter the list.
    for (size_t j = 0;; ++j) {
        InteractionTarget* t = target.get();
        Session* s = SessionOf(t);
        if (Gone(t) || !s) {
            changed = true;
            return;
        }
        const std::vector<InteractionEvent>& events = t->events();
        if (j >= events.size()) return;
        if (s->fired.size() < events.size()) s->fired.resize(events.size(), false);
        // Progress is the plain time fraction, not the eased one. An event at 0.8 fires in the
        // first frame that reaches 0.8 or more, and one set to 1.5 is clamped to fire at the end.
        if (s->fired[j] || progress < std::clamp(events[j].at, 0.0f, 1.0f)) continue;
        // Marked before the listeners run, since s may point at a removed session afterwards.
        s->fired[j] = true;
        const std::string name = events[j].name;  // the list may change under the listeners
        t->Raise(name);
        // The self test comes first because limbs_ cannot be read once this component is
        // destroyed.
        if (!self || limbs_[limb].generation != generation) {
            changed = true;
            return;
        }
    }
}

void InteractionSystem::PlaceArm(int limb) {
    const Limb& l = limbs_[limb];
    if (!l.hasArmRest) return;
    Transform* arm = ArmTransform(limb);
    Transform* hand = HandTransform(limb);
    if (!arm || !hand) return;
    if (l.phase == Phase::Idle) {
        arm->SetLocalRotation(l.armRestRotation);
        arm->SetLocalScale(l.armRestScale);
        return;
    }
    const glm::vec3 reach = LocalPoint(*arm, hand->position()) - arm->localPosition();
    const float length = glm::length(reach);
    const float restLength = glm::length(l.armRestReach);
    // With the hand on the arm's pivot there is no direction, so the arm keeps its last pose.
    if (length < 1e-5f) return;
    // Both reaches are in the parent's space, so the turn is applied on the left of the rest
    // rotation.
    arm->SetLocalRotation(Between(l.armRestReach / restLength, reach / length) * l.armRestRotation);
    glm::vec3 scale = l.armRestScale;
    // A rest length of 2 and a present length of 3 stretch this axis to 1.5 times its rest scale;
    // the other two keep theirs.
    scale[l.armAxis] *= length / restLength;
    arm->SetLocalScale(scale);
}

// ------------------------------------------------------------------ sessions

InteractionSystem::Session* InteractionSystem::SessionOf(const InteractionTarget* target) {
    if (!target) return nullptr;
    for (Session& s : sessions_)
        if (s.target.get() == target) return &s;
    return nullptr;
}

void InteractionSystem::DropUnusedSessions() {
    auto unused = [this](const Session& s) {
        const InteractionTarget* t = s.target.get();
        if (Gone(t)) return true;
        for (const Limb& l : limbs_)
            if ((l.phase == Phase::Reaching || l.phase == Phase::Holding) && l.target.get() == t) return false;
        return true;
    };
    // Dropping a session forgets its fired events, so the next reach for that target fires them
    // anew.
    sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(), unused), sessions_.end());
}

}  // namespace engine
