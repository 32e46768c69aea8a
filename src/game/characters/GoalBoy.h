#pragma once
#include <glm/glm.hpp>

#include "characters/Goal.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class Girl;
namespace engine {
class Animator;
class InteractionSystem;
class InteractionTarget;
}  // namespace engine

// The boy the girl rolls to. When she reaches his goal zone he takes her with
// both hands, lifts her to his side, holds her on his spine and dances; when
// she gives up after a no-win zone he asks "what?" too. He ends no level by
// himself: what his pickup means for the level is for the level to say
// (onGirlCarried).
class GoalBoy : public Goal {
public:
    static constexpr float CARRY_TIME = 0.5f;
    static constexpr float TURN_TIME = 0.2f;
    static constexpr glm::vec3 CARRY_ANGLES{-90.0f, 0.0f, 90.0f};

    engine::ObjectRef m_Spine;
    engine::ObjectRef m_LoveParticle;
    // Raised when the carry is done and he dances, the girl on his spine.
    engine::Signal<> onGirlCarried{"girl carried"};

    void InitiatePickup() override;
    void ContinuePickup() override;
    // Handler of the girl's onGirlWhat.
    void onGirlWhat();

    Girl* girl() const { return m_Girl.get(); }
    bool IsCarrying() const { return carrying_; }
    bool HasCarried() const { return carried_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_Spine", &GoalBoy::m_Spine);
        f("m_LoveParticle", &GoalBoy::m_LoveParticle);
    }

private:
    // The girl: the first object tagged "Head" that is a Girl (the balls of a
    // soft body carry their owner's tag too).
    void FindGirl();
    void ListenToGirl();
    void OnCarried();

    engine::Ref<engine::InteractionTarget> m_IkTarget;
    engine::ObjectRef m_Head;
    engine::Ref<engine::Animator> m_Animation;
    engine::Ref<engine::InteractionSystem> m_IkSystem;
    glm::vec3 m_PlaceHolderHeadPosition{0.0f};
    engine::Ref<Girl> m_Girl;
    bool carrying_ = false;
    bool carried_ = false;
    // Held while enabled: her "what?" and her interaction target's call.
    engine::Subscription girlWhat_;
    engine::Subscription continue_;
};
