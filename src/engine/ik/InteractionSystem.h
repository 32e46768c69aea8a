#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ik/Effector.h"

namespace engine {

class InteractionTarget;
class Transform;

// Moves a character's hands to the things it takes hold of. On the body:
// `leftHand` and `rightHand` are hand objects under it, whose local poses at
// Start are their rest poses; the optional `leftArm` / `rightArm` are placed
// at the shoulder (their position) and are turned and stretched along their
// length so that they keep joining shoulder and hand (an arm must not be an
// ancestor of its hand).
//
// StartInteraction sends a hand from where it is to the target's point for
// it, over the target's reachDuration with a smooth ease, following the
// point if it moves, then holds it there until stopped. StopInteraction or
// StopAll let go: the hand eases back to rest over `releaseDuration`. The
// target's events fire as the reach passes their point, once per target per
// session: a session with a target lasts while at least one hand of this
// character is on it, so the second hand reaching the same target does not
// fire them again, and letting go of everything (StopAll) ends every session.
// A target that is destroyed ends its interactions quietly (the hands go back
// to rest); disabling or destroying the system puts the hands back to rest
// at once, with no callbacks. Updated in Update, in scaled game time.
class InteractionSystem : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("leftHand", &InteractionSystem::leftHand_);
        f("rightHand", &InteractionSystem::rightHand_);
        f("leftArm", &InteractionSystem::leftArm_);
        f("rightArm", &InteractionSystem::rightArm_);
        f("releaseDuration", &InteractionSystem::releaseDuration_);
    }

    GameObject* hand(Effector which) const;
    void SetHand(Effector which, GameObject* hand);
    GameObject* arm(Effector which) const;
    void SetArm(Effector which, GameObject* arm);
    // Seconds.
    float releaseDuration() const { return releaseDuration_; }
    void SetReleaseDuration(float seconds) { releaseDuration_ = seconds; }

    // False (and nothing changes) when the hand is already in an interaction
    // and `interrupt` is not set, or when there is no hand or target. With
    // `interrupt` a busy hand turns to the new target from where it is.
    bool StartInteraction(Effector which, InteractionTarget* target, bool interrupt);
    void StopInteraction(Effector which);
    void StopAll();
    // Reaching for or holding a target.
    bool IsInInteraction(Effector which) const;
    InteractionTarget* target(Effector which) const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class Phase { Idle, Reaching, Holding, Releasing };
    struct Limb {
        Phase phase = Phase::Idle;
        Ref<InteractionTarget> target;
        double startTime = 0.0;
        float duration = 0.0f;
        // The hand's local pose when the move began.
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        unsigned generation = 0;  // rises with every change of phase or target
        bool hasRest = false;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool hasArmRest = false;
        glm::vec3 armRestReach{0.0f};  // shoulder to hand, in the arm's parent frame
        glm::quat armRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 armRestScale{1.0f};
        int armAxis = 0;  // the arm's local axis along its length
    };
    struct Session {
        Ref<InteractionTarget> target;
        std::vector<bool> fired;  // per event of the target
    };

    static int Index(Effector which) { return which == Effector::LeftHand ? 0 : 1; }
    Transform* HandTransform(int limb) const;
    Transform* ArmTransform(int limb) const;
    void CaptureRest(int limb);
    void BeginRelease(int limb);
    void Settle(int limb);
    void PlaceArm(int limb);
    // Reaches and holds; false when the limb changed under a listener.
    bool Follow(int limb, double now);
    void FireEvents(int limb, float progress, bool& changed);
    Session* SessionOf(const InteractionTarget* target);
    void DropUnusedSessions();
    static bool Gone(const InteractionTarget* target);

    ObjectRef leftHand_;
    ObjectRef rightHand_;
    ObjectRef leftArm_;
    ObjectRef rightArm_;
    float releaseDuration_ = 0.25f;

    std::array<Limb, 2> limbs_;
    std::vector<Session> sessions_;
};

}  // namespace engine
