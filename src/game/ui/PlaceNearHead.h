#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// On its first frame, puts its object at the level's head plus
// m_OffsetFromHead (world units). A follower listed after it on the same
// object then takes its offset from the head with this placement, whatever
// the level's start position of the head.
class PlaceNearHead : public engine::Component {
public:
    glm::vec3 m_OffsetFromHead{0.0f};

    template <class F>
    static void Reflect(F& f) {
        f("m_OffsetFromHead", &PlaceNearHead::m_OffsetFromHead);
    }

    void Start() override;
};
