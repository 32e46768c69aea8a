// One physics step of a level-sized scene: our engine's fixed step (sync,
// Box2D step, poses written back, reports delivered) against bare Box2D
// stepping the same bodies, shapes and joints with the same settings.
// Compare BM_EngineFixedStep to BM_BareBox2DStep: the ratio is our overhead.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kDt = 0.02f;
// Passed to the bare world only. EngineScene sets no gravity of its own, so this has to equal what
// PhysicsWorld uses, or the two scenes fall differently and the ratio means nothing.
constexpr float kGravity = -9.81f;
// Run in both constructors, outside the timed loops, so that neither the building of a scene nor
// its first second of motion is measured.
constexpr int kSettleSteps = 50;  // 1 s

// The scene, as plain data both builders read.
struct Part {
    bool dynamic;
    bool circle;
    glm::vec2 position;
    glm::vec2 size;  // box size, or (radius, -) for a circle
};
struct Hinge {
    int own;        // part index
    int connected;  // part index, -1 for the world
    glm::vec2 anchor;  // world point at creation
};
// Hinges name their parts by position in `parts`, and both builders keep an array parallel to it.
// Parts may be appended, but not reordered or removed once a hinge refers to them.
struct SceneSpec {
    std::vector<Part> parts;
    std::vector<Hinge> hinges;
};

// Uses no randomness, so both builders get the same scene: 4 platforms, 40 links, 20 paired boxes
// and 8 balls make 72 parts, with 40 + 10 = 50 hinges.
SceneSpec MakeScene() {
    SceneSpec s;
    // A few static platforms.
    s.parts.push_back({false, false, {0.0f, -1.0f}, {40.0f, 1.0f}});
    s.parts.push_back({false, false, {-12.0f, 3.0f}, {4.0f, 0.4f}});
    s.parts.push_back({false, false, {10.0f, 2.0f}, {5.0f, 0.4f}});
    s.parts.push_back({false, false, {2.0f, 0.5f}, {3.0f, 0.3f}});
    // A chain of 40 links hanging from a pin, laid out sideways so that it swings down.
    const glm::vec2 pin{-8.0f, 8.0f};
    const float link = 0.4f;
    for (int i = 0; i < 40; ++i) {
        // Taken before the push, so it is the index the new link gets: link 0 is part 4 and hangs
        // from the world, link 1 is part 5 and hangs from part 4.
        const int index = static_cast<int>(s.parts.size());
        s.parts.push_back({true, false, {pin.x + link * (i + 0.5f), pin.y}, {link, 0.1f}});
        s.hinges.push_back({index, i == 0 ? -1 : index - 1, {pin.x + link * i, pin.y}});
    }
    // Ten hinged pairs of boxes that fall and flop over.
    for (int i = 0; i < 10; ++i) {
        const float x = -6.0f + 1.6f * i;
        const int a = static_cast<int>(s.parts.size());
        s.parts.push_back({true, false, {x, 2.0f + 0.3f * (i % 3)}, {0.6f, 0.6f}});
        s.parts.push_back({true, false, {x + 0.6f, 2.0f + 0.3f * (i % 3)}, {0.6f, 0.6f}});
        // The anchor is the top of the edge the two boxes share. For i = 0 the boxes are centred
        // at x -6 and -5.4, y 2, and the hinge sits at (-5.7, 2.3).
        s.hinges.push_back({a + 1, a, {x + 0.3f, 2.3f + 0.3f * (i % 3)}});
    }
    // Some free balls.
    for (int i = 0; i < 8; ++i) s.parts.push_back({true, true, {-7.0f + 2.0f * i, 6.0f + 0.5f * (i % 2)}, {0.3f, 0.0f}});
    return s;
}

// ---------------------------------------------------------------- engine

struct EngineScene {
    EngineScene() {
        rt = std::make_unique<engine::Runtime>();
        world = std::make_unique<engine::PhysicsWorld>();
        rt->AddSystem(world.get());
        // A sleeping body is left out of the solver, so with sleep on the step would get cheaper
        // as the scene comes to rest. BareScene turns it off too.
        world->SetAllowSleeping(false);
        const SceneSpec spec = MakeScene();
        engine::GameObject* level = rt->CreateObject("LEVEL");
        std::vector<engine::GameObject*> objects;
        for (const Part& p : spec.parts) {
            engine::GameObject* o = rt->CreateObject(p.dynamic ? "Prop" : "Platform", &level->transform());
            o->transform().SetLocalPosition({p.position, 0.0f});
            if (p.circle)
                o->AddComponent<engine::CircleCollider>()->SetRadius(p.size.x);
            else
                o->AddComponent<engine::BoxCollider>()->SetSize({p.size, 1.0f});
            if (p.dynamic) o->AddComponent<engine::Rigidbody>();
            objects.push_back(o);
        }
        // A second pass, once every part has its object and the dynamic ones their Rigidbody,
        // which the connected side is looked up by.
        for (const Hinge& h : spec.hinges) {
            engine::GameObject* own = objects[h.own];
            auto* joint = own->AddComponent<engine::HingeJoint>();
            joint->SetAnchor(own->transform().InverseTransformPoint({h.anchor, 0.0f}));
            if (h.connected >= 0) joint->SetConnectedBody(objects[h.connected]->GetComponent<engine::Rigidbody>());
        }
        for (int i = 0; i < kSettleSteps; ++i) rt->Frame(kDt);
    }
    // The runtime was given the world as a plain pointer, so it goes first. Left to themselves,
    // members are destroyed in reverse order of declaration, which would delete the world while
    // the runtime still exists.
    ~EngineScene() {
        rt.reset();
        world.reset();
    }
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::PhysicsWorld> world;
};

// ---------------------------------------------------------------- bare Box2D

struct BareScene {
    BareScene() : world(b2Vec2(0.0f, kGravity)) {
        world.SetAllowSleeping(false);
        b2BodyDef groundDef;
        // A static body without a shape at the origin, for hinges whose connected index is -1.
        b2Body* ground = world.CreateBody(&groundDef);
        const SceneSpec spec = MakeScene();
        // Bodies in the order the engine makes them: dynamic bodies as their
        // components are enabled, then shapes (and static bodies) at the first sync.
        std::vector<b2Body*> bodies(spec.parts.size(), nullptr);
        for (size_t i = 0; i < spec.parts.size(); ++i) {
            if (!spec.parts[i].dynamic) continue;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(spec.parts[i].position.x, spec.parts[i].position.y);
            def.angularDamping = 0.05f;
            bodies[i] = world.CreateBody(&def);
        }
        for (size_t i = 0; i < spec.parts.size(); ++i) {
            const Part& p = spec.parts[i];
            if (!p.dynamic) {
                b2BodyDef def;
                def.position.Set(p.position.x, p.position.y);
                bodies[i] = world.CreateBody(&def);
            }
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef fd;
            if (p.circle) {
                circle.m_radius = p.size.x;
                fd.shape = &circle;
            } else {
                // SetAsBox takes half extents: a 0.6 box is passed as 0.3. CreateFixture copies
                // the shape, so these locals need to live only until that call.
                box.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
                fd.shape = &box;
            }
            // Must be above zero: the mass and inertia it yields are what the next loop rescales.
            fd.density = 1.0f;
            fd.friction = 0.4f;
            bodies[i]->CreateFixture(&fd);
        }
        // Gives each dynamic body a mass of 1 while keeping its shape's inertia in proportion.
        // Static bodies have mass 0 and are skipped, as k would divide by it.
        for (b2Body* b : bodies) {
            if (b->GetType() != b2_dynamicBody) continue;
            b2MassData md;
            b->GetMassData(&md);
            const float k = 1.0f / md.mass;
            const float d2 = b2Dot(md.center, md.center);
            // Box2D reports inertia about the body's origin, so the offset term comes off, the
            // rest is scaled, and the term goes back on for mass 1. A 0.6 box has mass 0.36 and
            // inertia 0.0216, which becomes 0.06; d2 is 0 for these centred shapes.
            md.I = (md.I - md.mass * d2) * k + d2;
            md.mass = 1.0f;
            b->SetMassData(&md);
        }
        for (const Hinge& h : spec.hinges) {
            b2RevoluteJointDef def;
            def.bodyA = h.connected >= 0 ? bodies[h.connected] : ground;
            def.bodyB = bodies[h.own];
            const b2Vec2 anchor(h.anchor.x, h.anchor.y);
            // The anchor is a world point at creation, so this must run before the first step
            // moves anything. Link 1's anchor at x -7.6 becomes +0.2 on link 0 and -0.2 on link 1.
            // collideConnected stays false, Box2D's default, so joined parts do not collide with
            // each other.
            def.localAnchorA = def.bodyA->GetLocalPoint(anchor);
            def.localAnchorB = def.bodyB->GetLocalPoint(anchor);
            def.referenceAngle = def.bodyB->GetAngle() - def.bodyA->GetAngle();
            world.CreateJoint(&def);
        }
        for (int i = 0; i < kSettleSteps; ++i)
            world.Step(kDt, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
    }
    b2World world;
};

void BM_EngineFixedStep(benchmark::State& state) {
    EngineScene scene;
    // Calls the world's step directly, leaving the rest of Runtime::Frame out of the timing. The
    // scene is not reset between iterations: each step continues from the last, and the counters
    // below describe the state after the final one.
    for (auto _ : state) scene.world->FixedStep(kDt);
    state.counters["bodies"] = scene.world->bodyCount();
    state.counters["joints"] = scene.world->jointCount();
    state.counters["contacts"] = scene.world->contactCount();
}

void BM_BareBox2DStep(benchmark::State& state) {
    BareScene scene;
    for (auto _ : state)
        scene.world.Step(kDt, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
    // Leaves out the ground body, which stands for no part: 73 - 1 = 72.
    state.counters["bodies"] = scene.world.GetBodyCount() - 1;
    state.counters["joints"] = scene.world.GetJointCount();
    state.counters["contacts"] = scene.world.GetContactCount();
}

}  // namespace

BENCHMARK(BM_EngineFixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
