/*
 * Turns Box2D's notices of implicit destruction into component updates: a lost joint is queued to
 * be made again, and a collider forgets the lost fixture.
 */
#include "engine/physics/JointReleaser.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void JointReleaser::SayGoodbye(b2Joint* joint) {
    if (auto* h = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
        // Cleared before Invalidate, which would otherwise destroy a joint that Box2D is already
        // destroying.
        h->joint_ = nullptr;
        h->Invalidate();
    }
}

void JointReleaser::SayGoodbye(b2Fixture* fixture) {
    if (auto* c = reinterpret_cast<Collider*>(fixture->GetUserData().pointer)) c->ForgetFixture(fixture);
}

}  // namespace engine
