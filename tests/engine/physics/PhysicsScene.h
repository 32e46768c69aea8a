/*
 * Gives each test its own runtime, driven by hand one fixed step at a time, and usually a physics
 * world registered with it as a system. The scene owns both, while the runtime gets only a raw
 * pointer to the world, so the order of teardown matters. Objects made by the helpers belong to
 * the runtime, and log lines pile up for the scene's whole life.
 */
#pragma once
// A headless runtime with a PhysicsWorld for the physics tests, with the log
// captured and helpers to build small scenes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "LogCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

constexpr float kDt = 0.02f;  // the runtime's default fixed step

class PhysicsScene {
public:
    explicit PhysicsScene(bool withWorld = true) {
        // Component types are registered once per process, however many scenes the tests make.
        static bool registered = false;
        if (!registered) {
            engine::RegisterPhysicsComponents();
            registered = true;
        }
        rt = std::make_unique<engine::Runtime>();
        if (withWorld) AddWorld();
    }
    // The runtime goes first, while the world it points to still exists. Left to the members'
    // reverse order, the world would be destroyed before it.
    ~PhysicsScene() {
        rt.reset();
        world.reset();
    }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // For a scene made with withWorld false, where world stays null until this call.
    void AddWorld() {
        world = std::make_unique<engine::PhysicsWorld>();
        rt->AddSystem(world.get());
    }

    // Frames of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kDt);
    }

    engine::GameObject* Object(const std::string& name, glm::vec3 position, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = rt->CreateObject(name, parent ? &parent->transform() : nullptr);
        // The position is relative to the parent when there is one, else it is the world position.
        o->transform().SetLocalPosition(position);
        return o;
    }
    engine::GameObject* StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        engine::GameObject* o = Object(name, position);
        o->SetLayer(layer);
        // With no Rigidbody added, the collider stays fixed in place.
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    engine::GameObject* Ball(const std::string& name, glm::vec3 position, float radius = 0.5f, int layer = 0) {
        engine::GameObject* o = Object(name, position);
        o->SetLayer(layer);
        o->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        o->AddComponent<engine::Rigidbody>();
        return o;
    }
    engine::GameObject* DynamicBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::GameObject* o = Object(name, position);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        o->AddComponent<engine::Rigidbody>();
        return o;
    }

    std::vector<std::string> Messages(engine::LogLevel level) const { return MessagesAt(log, level); }

    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::PhysicsWorld> world;
    std::vector<LogLine> log;

private:
    // Declared last, so it is built after the log it writes to and destroyed before it.
    LogCapture capture_{log};
};

}  // namespace physics_test
