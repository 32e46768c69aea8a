// The line gun: its effect plays while a finger is down, whatever it faces,
// and it turns to its target only while the target is active.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "GameWorld.h"
#include "drawing/LineGun.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"

namespace {
using Type = engine::InputEvent::Type;

// Sets up a gun with a spray as its child and a separate target. Touch feeds finger events, and
// the direction helpers read the gun's current rotation so that the tests can compare it with the
// way to the target.
struct LineGunTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    // Registered with the runtime like the input, so that the spray's particles are advanced with
    // the frames.
    engine::ParticleSystemUpdater particles;
    engine::GameObject* gun = nullptr;
    engine::GameObject* target = nullptr;
    engine::ParticleSystem* effect = nullptr;
    LineGun* lineGun = nullptr;

    void SetUp() override {
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&particles);
        gun = w.rt->CreateObject("Gun");
        gun->transform().SetPosition({1.0f, -2.0f, 0.0f});
        // A tilted start that does not point at the target, so both turning and staying put can be
        // seen.
        gun->transform().SetEulerAngles({-30.0f, 10.0f, 0.0f});
        engine::GameObject* spray = w.rt->CreateObject("Spray", &gun->transform());
        spray->transform().SetLocalPosition({0.0f, 0.0f, 0.5f});
        effect = spray->AddComponent<engine::ParticleSystem>();
        // Nothing but the gun may start the effect, and looping keeps it from running out while
        // the finger is held.
        effect->playOnAwake = false;
        effect->looping = true;
        // At 60 a second, a frame of 0.02 s is worth 1.2 particles, so a press and a move are
        // enough for some to be out.
        effect->rateOverTime = 60.0f;
        target = w.rt->CreateObject("Tip");
        target->transform().SetPosition({-3.0f, 6.0f, 0.5f});
        lineGun = gun->AddComponent<LineGun>();
        lineGun->m_LineParticle = effect;
        lineGun->m_LookAtTarget = target;
    }
    void TearDown() override {
        // Both systems are members declared after the world and go before it, so the runtime must
        // let go of them here.
        w.rt->RemoveSystem(&particles);
        w.rt->RemoveSystem(&input);
    }
    void Touch(Type type, int finger = 0) {
        input.Push({type, finger, {200.0f, 300.0f}, false});
        w.rt->Frame(0.02f);
    }
    // The gun's front is its local +z axis, turned into world space.
    glm::vec3 Forward() const { return gun->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Up() const { return gun->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 ToTarget() const { return glm::normalize(target->transform().position() - gun->transform().position()); }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(LineGunTest, PlaysWhileAFingerIsDownAndFacesOnlyAnActiveTarget) {
    struct Case {
        const char* name;
        bool targetActive;
        bool hasTarget;
    } cases[] = {
        {"active target", true, true},
        {"inactive target", false, true},
        {"no target", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for every case, because the active target has turned the gun by the time the
        // next case starts.
        const glm::quat held = engine::EulerToQuat({-30.0f, 10.0f, 0.0f});
        gun->transform().SetRotation(held);
        target->SetActive(c.targetActive);
        // With no target the reference is null, and the effect must still play.
        lineGun->m_LookAtTarget = c.hasTarget ? target : nullptr;

        Touch(Type::Down);
        EXPECT_TRUE(effect->isEmitting()) << "the effect plays on finger down, whatever the gun faces";
        Touch(Type::Move);
        EXPECT_GT(effect->particleCount(), 0u);
        if (c.targetActive) {
            ExpectNear(Forward(), ToTarget());
            // A level right-hand axis means no roll, and the check on Up below rules out a gun
            // hanging upside down, which would also have a level right.
            const glm::vec3 right = gun->transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
            EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "no roll: world up stays up";
            EXPECT_GT(Up().y, 0.0f);
            // It follows the target every frame.
            target->transform().SetPosition({4.0f, 3.0f, -1.0f});
            // No finger event comes with this frame, so the turn must come from the gun's own
            // update.
            w.rt->Frame(0.02f);
            ExpectNear(Forward(), ToTarget());
        } else {
            // Compared exactly and not within a tolerance, since the rotation should not be
            // written at all.
            EXPECT_EQ(gun->transform().rotation(), held) << "the orientation is kept";
        }
        Touch(Type::Up);
        // The lift stops new particles but does not remove the old ones.
        EXPECT_FALSE(effect->isEmitting());
        EXPECT_GT(effect->particleCount(), 0u) << "the droplets already out live on";
        // Once the target goes, the gun keeps the way it faced last.
        const glm::quat last = gun->transform().rotation();
        target->SetActive(false);
        // Moved after being switched off, so a gun that still followed it would turn away from its
        // last rotation.
        target->transform().SetPosition({0.0f, 10.0f, 0.0f});
        w.rt->Frame(0.02f);
        EXPECT_EQ(gun->transform().rotation(), last);
        // Droplets left over from this case would otherwise satisfy the particle count of the next
        // one.
        effect->Clear();
    }
}

TEST_F(LineGunTest, TheFirstLiftOfTwoFingersStopsTheEffect) {
    Touch(Type::Down, 0);
    Touch(Type::Down, 1);
    EXPECT_TRUE(effect->isEmitting());
    // Finger 0 is still down at this point, yet the effect ends; the later lift of finger 0 then
    // changes nothing.
    Touch(Type::Up, 1);
    EXPECT_FALSE(effect->isEmitting()) << "downs and ups are not paired per finger";
    Touch(Type::Up, 0);
    EXPECT_FALSE(effect->isEmitting());
    // Disabled, it hears no finger.
    lineGun->SetEnabled(false);
    Touch(Type::Down, 0);
    EXPECT_FALSE(effect->isEmitting());
    // The finger is raised while the gun is still disabled, so the press after enabling is a new
    // one.
    Touch(Type::Up, 0);
    lineGun->SetEnabled(true);
    // Enabling again restores the response to fingers, so being disabled has no lasting effect.
    Touch(Type::Down, 0);
    EXPECT_TRUE(effect->isEmitting());
}
