#pragma once
// A soft ball for the soft body tests: a centre of radius 0.25 with a ring of
// 12 sub-bodies of radius 0.1 at 0.5, on the physics tests' headless scene.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "../physics/PhysicsScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBody.h"
#include "engine/softbody/SoftIkComponents.h"

namespace softbody_test {

using physics_test::kDt;
using physics_test::PhysicsScene;

constexpr float kRing = 0.5f;
constexpr float kSubRadius = 0.1f;

inline void RegisterOnce() {
    static bool done = false;
    if (!done) {
        engine::RegisterSoftIkComponents();
        done = true;
    }
}

// Made now; the ring is built at the next frame (Start).
inline engine::SoftBody* SoftBall(PhysicsScene& s, glm::vec3 position, const char* name = "Ball") {
    RegisterOnce();
    engine::GameObject* o = s.Ball(name, position, 0.25f);
    auto* soft = o->AddComponent<engine::SoftBody>();
    soft->SetRadius(kRing);
    soft->SetSubBodyRadius(kSubRadius);
    return soft;
}

inline engine::GameObject* Floor(PhysicsScene& s) {
    return s.StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 1.0f});  // top at y = 0
}

// Sets the whole ball going.
inline void Push(engine::SoftBody& soft, glm::vec3 velocity) {
    soft.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
    for (const auto& p : soft.referencePoints()) p.body->SetVelocity(velocity);
}

// How far the ring is from round: the largest change of a spoke (sub-body to
// centre) from its rest length, as a share of it.
inline float SpokeStrain(const engine::SoftBody& soft) {
    const glm::vec3 c = soft.transform().position();
    float worst = 0.0f;
    for (const auto& p : soft.referencePoints()) {
        const float d = glm::length(glm::vec2(p.object->transform().position() - c));
        worst = std::max(worst, std::abs(d - kRing) / kRing);
    }
    return worst;
}

// Height over width of the box round the ring's sub-bodies: 1 when round,
// below 1 when squashed flat.
inline float HeightOverWidth(const engine::SoftBody& soft) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& p : soft.referencePoints()) {
        const glm::vec2 q(p.object->transform().position());
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return (hi.y - lo.y) / (hi.x - lo.x);
}

}  // namespace softbody_test
