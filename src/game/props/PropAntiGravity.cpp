/*
 * A catch parents the head to the prop's body and makes that body dynamic and weightless; from
 * then on Update pushes it up, caps its speed and places the head's soft body below it. The head's
 * pickup signal ends the ride: the effect plays, the head is moved out of the prop's hierarchy and
 * the prop is destroyed. Until StartMovingUp has run, Update returns at once, so the fan stands
 * still as well.
 */
#include "props/PropAntiGravity.h"

#include <glm/gtc/quaternion.hpp>

#include "characters/Head.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBody.h"
#include "presentation/ParticleManager.h"

namespace {
const glm::vec3 UP(0.0f, 1.0f, 0.0f);
}

engine::SoftBody* PropAntiGravity::HeadMesh() const { return headMesh.get(); }

void PropAntiGravity::StartMovingUp(Head& target) {
    if (m_HasStartedMoving) return;
    m_HasStartedMoving = true;
    m_Head = &target;
    engine::GameObject& head = target.gameObject();
    headMesh = head.GetComponent<engine::SoftBody>();
    if (engine::SoftBody* soft = headMesh.get())
        for (const auto& point : soft->referencePoints())
            if (engine::GameObject* o = point.object.get()) o->SetLayer(CARRIED_HEAD_LAYER);
    // The callback holds a Ref instead of a bare this, so a pickup signalled after the prop has
    // gone finds null and does nothing.
    engine::Ref<PropAntiGravity> self(this);
    m_PickedUp = target.onHeadBeingPickedUp.Connect([self] {
        if (PropAntiGravity* prop = self.get()) prop->OnHeadBeingPickedUp();
    });
    if (engine::Rigidbody* rb = m_RB.get()) {
        head.transform().SetParent(&rb->transform(), true);
        head.transform().SetLocalPosition(glm::vec3(0.0f));
        rb->SetKinematic(false);
        rb->SetUseGravity(false);
    }
}

void PropAntiGravity::Update() {
    if (!m_HasStartedMoving) return;
    const float dt = engine::Time::deltaTime();
    if (engine::Rigidbody* rb = m_RB.get()) {
        rb->AddForce(UP * dt * m_PropMoveSpeed, engine::ForceMode::Force);
        const glm::vec3 v = rb->velocity();
        const float speed = glm::length(v);
        // Scaling the whole vector keeps its direction: at speed 12.5 the factor is 0.8. The test
        // also keeps a zero speed out of the division.
        if (speed > MAX_SPEED) rb->SetVelocity(v * (MAX_SPEED / speed));
        if (engine::SoftBody* soft = headMesh.get()) soft->SetPosition(rb->position() - HEAD_DROP * UP);
    }
    if (engine::GameObject* fan = m_Fan.get()) {
        engine::Transform& t = fan->transform();
        t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(FAN_SPEED * dt), glm::vec3(0, 0, 1)));
    }
}

void PropAntiGravity::OnHeadBeingPickedUp() {
    if (engine::Rigidbody* rb = m_RB.get())
        if (ParticleManager* particles = ParticleManager::Instance())
            particles->PlayParticle(Particles::BubbleBurst, rb->transform().position());
    // Removing an object marks everything under it at once, so the head leaves
    // the bubble first: it must not go with it, nor be taken for gone while
    // its body carries it home.
    if (Head* head = m_Head.get(); head && head->transform().IsChildOf(transform()))
        head->transform().SetParent(transform().parent(), true);
    runtime().Destroy(&gameObject());
}
