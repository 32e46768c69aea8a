#pragma once
#include <glm/glm.hpp>

#include "characters/Goal.h"
#include "engine/core/Ref.h"

class Head;

// The body a head belongs to. It can die (a rock), which loses the level.
class HeadlessBody : public Goal {
public:
    engine::ObjectRef m_PlaceholderHead;

    void SetHead(Head* head);
    Head* GetHead() const;
    bool HasDied() const { return m_HasDied; }
    bool IsPickupInitiated() const { return m_IsPickupInitiated; }

    void InitiatePickup() override;
    void ContinuePickup() override;
    void Die();

    template <class F>
    static void Reflect(F& f) {
        f("m_PlaceholderHead", &HeadlessBody::m_PlaceholderHead);
    }

private:
    glm::vec3 m_PlaceHolderHeadPosition{0.0f};
    engine::Ref<Head> m_Head;
    bool m_HasDied = false;
    bool m_IsPickupInitiated = false;
};
