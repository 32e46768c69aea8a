#pragma once
#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace engine {

// Runs every live ParticleSystem of the current runtime after Update, in
// scaled game time and creation order, and hands their particles to the
// renderer as billboards at Draw.
class ParticleSystemUpdater : public System {
public:
    // World gravity that gravityModifier scales (the physics default until set).
    void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }
    const glm::vec3& gravity() const { return gravity_; }

    void AfterUpdate() override;
    // Clears DrawLists::Billboards() and fills it with every live particle.
    void Draw() override;

private:
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
