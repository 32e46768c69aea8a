// The pencil and the line gun as the draw scene holds them: out of the
// physics world, the gun aiming at the stroke's tip and spraying while the
// finger is down, the pencil rocking until the first lift.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "drawing/DrawingBoard.h"
#include "drawing/LineGun.h"
#include "drawing/Pencil.h"
#include "engine/core/SceneLoader.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace {
using Type = engine::InputEvent::Type;

struct DrawSceneToolsTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    engine::GuiSystem gui;
    engine::ParticleSystemUpdater particles;

    void SetUp() override {
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&particles);
        w.rt->AddSystem(&gui);
        engine::SceneLoader::Install(*w.rt, "scenes/draw/build.json");
        w.rt->LoadScene(1);
        w.rt->Frame(0.02);
    }
    void TearDown() override {
        w.rt->RemoveSystem(&gui);
        w.rt->RemoveSystem(&particles);
        w.rt->RemoveSystem(&input);
    }
    void Finger(Type type, glm::vec2 world) {
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        input.Push({type, 0, {p.x, p.y}, false});
        w.rt->Frame(0.02);
    }
};
}  // namespace

TEST_F(DrawSceneToolsTest, ThePencilAndTheGunStayOutOfThePhysicsWorld) {
    for (const char* name : {"Pencil", "LineGun"}) {
        SCOPED_TRACE(name);
        engine::GameObject* tool = w.rt->Find(name);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->GetComponentsInChildren<engine::Collider>(true).empty());
        EXPECT_TRUE(tool->GetComponentsInChildren<engine::Rigidbody>(true).empty());
    }
    auto* gun = w.rt->Find("LineGun")->GetComponent<LineGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_LookAtTarget.get(), w.rt->FindFirst<DrawingBoard>()->m_HandSprite.get())
        << "the gun aims at the marker on the stroke's tip";
    ASSERT_NE(gun->m_LineParticle.get(), nullptr);
    EXPECT_FALSE(gun->m_LineParticle->isPlaying()) << "nothing sprays before a touch";
    auto* pencil = w.rt->Find("Pencil")->GetComponent<Pencil>();
    ASSERT_NE(pencil, nullptr);
    EXPECT_TRUE(pencil->seq.IsPlaying());
}

TEST_F(DrawSceneToolsTest, AStrokeMakesTheGunSprayAtItsTipAndTheLiftStopsThePencil) {
    auto* gun = w.rt->Find("LineGun")->GetComponent<LineGun>();
    auto* pencil = w.rt->Find("Pencil")->GetComponent<Pencil>();
    engine::GameObject* tip = gun->m_LookAtTarget.get();
    ASSERT_NE(tip, nullptr);
    ASSERT_FALSE(tip->activeSelf());
    const glm::quat resting = gun->transform().rotation();

    Finger(Type::Down, {-3.0f, 10.0f});
    EXPECT_TRUE(gun->m_LineParticle->isEmitting());
    // The press is the stroke's first point: the tip is there at once and the gun turns to it.
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_NE(gun->transform().rotation(), resting);
    const glm::vec2 path[] = {{-3.0f, 10.0f}, {-1.5f, 9.5f}, {0.0f, 9.0f}};
    for (const glm::vec2& at : path) Finger(Type::Move, at);
    ASSERT_TRUE(tip->activeSelf());
    const glm::vec3 aim = gun->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 toTip = glm::normalize(tip->transform().position() - gun->transform().position());
    EXPECT_GT(glm::dot(aim, toTip), 0.9999f);
    EXPECT_GT(gun->m_LineParticle->particleCount(), 0u);
    EXPECT_TRUE(pencil->seq.IsPlaying()) << "a finger that is down does not stop the pencil";

    Finger(Type::Up, path[2]);
    EXPECT_FALSE(gun->m_LineParticle->isEmitting());
    EXPECT_FALSE(pencil->seq.IsPlaying());
    // The tip marker hides a moment later; the gun keeps facing where the stroke ended.
    w.Run(1.0);
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_GT(glm::dot(gun->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f), toTip), 0.9999f);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}
