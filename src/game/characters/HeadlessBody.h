#pragma once
#include <glm/glm.hpp>

#include "characters/Goal.h"
#include "engine/core/Ref.h"

class Head;
namespace engine {
class Animator;
class InteractionSystem;
class InteractionTarget;
}  // namespace engine

// The body a head belongs to: takes its head with both hands, sets it on its
// neck and dances; dies when a rock hits it.
class HeadlessBody : public Goal {
public:
    static constexpr float CARRY_TIME = 0.5f;

    engine::ObjectRef m_PlaceholderHead;
    engine::Ref<engine::Animator> m_Animation;
    engine::Ref<engine::InteractionSystem> m_IkSystem;

    void SetHead(Head* head);
    Head* GetHead() const;
    bool HasDied() const { return m_HasDied; }
    bool IsPickupInitiated() const { return m_IsPickupInitiated; }
    const glm::vec3& placeholderHeadPosition() const { return m_PlaceHolderHeadPosition; }

    void InitiatePickup() override;
    void ContinuePickup() override;
    void Die();

    template <class F>
    static void Reflect(F& f) {
        f("m_PlaceholderHead", &HeadlessBody::m_PlaceholderHead);
        f("m_Animation", &HeadlessBody::m_Animation);
        f("m_IkSystem", &HeadlessBody::m_IkSystem);
    }

private:
    void OnCarried();

    glm::vec3 m_PlaceHolderHeadPosition{0.0f};
    engine::Ref<Head> m_Head;
    engine::Ref<engine::InteractionTarget> m_IkTarget;
    bool m_HasDied = false;
    bool m_IsPickupInitiated = false;
    bool carrying_ = false;
};
