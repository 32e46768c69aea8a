#pragma once
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"

struct b2WorldManifold;

namespace engine {

class Collider;

// Box2D's contact listener: records which colliders touch during a step
// (never touching the world from inside Box2D) and delivers the contact and
// trigger reports after it. Reports are per pair of colliders, however many
// Box2D shapes each is made of: enter when the pair starts touching, stay at
// every later step while it touches (asleep too: then with no impulse), exit
// when it stops. A pair that starts and stops inside one step gets enter and exit.
class ContactRecorder : public b2ContactListener {
public:
    static constexpr int kMaxPoints = 8;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    void BeginStep() { ++step_; }
    // Reports of the step just taken. Handlers may destroy objects and
    // components, or add and remove bodies and joints.
    void Deliver();
    // The collider leaves physics: its pairs go without reports.
    void DropCollider(Collider& c);
    void Clear();

private:
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        int touching = 0;  // Box2D contacts of the pair that touch now
        bool live = false;
        bool trigger = false;
        bool wasTouching = false;  // at the last delivery
        bool began = false;        // a contact began since the last delivery
        uint64_t pointsStep = 0;
        uint64_t solvedStep = 0;
        glm::vec2 impulse{0.0f};  // on b, this step
        glm::vec2 enterVelocity{0.0f};  // b's velocity minus a's when the pair began
        int pointCount = 0;
        ContactPoint points[kMaxPoints];  // normal from a to b
    };
    enum class Kind { Enter, Stay, Exit };

    // The pair of the contact's colliders; `flipped` when the contact's
    // fixture A belongs to the pair's b.
    Pair* Find(b2Contact* contact, bool& flipped, uint32_t* index = nullptr);
    void Release(uint32_t index);
    static void Unlink(Collider& c, uint32_t index);
    void AddPoints(Pair& p, b2Contact* contact, const b2WorldManifold& wm, bool flipped);
    // Both parties get the report, a first: the collider's object, then its
    // body's object when that is another one.
    // Whether a component of either party (its shape's object or its body's)
    // may hear one of the hooks.
    static bool Heard(const Pair& p, uint16_t hooks);
    static bool PartyHears(Collider& c, uint16_t hooks);
    void Send(Pair& p, Kind kind);
    void SendTo(Pair& p, Kind kind, bool toA);

    std::vector<Pair> pairs_;
    std::vector<uint32_t> free_;
    uint64_t step_ = 0;
    Collision collision_;  // reused for every report
};

}  // namespace engine
