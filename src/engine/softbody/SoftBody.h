#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {

class Collider;
class Rigidbody;
class SpringJoint;
struct Collision;

// A soft rolling ball around its object's Rigidbody (the centre, with its
// CircleCollider). At Start it builds a ring of `subBodyCount` small bodies,
// child objects "SubBody0", "SubBody1"... at `radius` from the centre (in the
// object's local frame, so scaled with it; SubBody i at 360 i / n degrees from
// local +x), each with a Rigidbody of `subBodyMassFraction` times the centre's
// mass (drag, gravity and collision detection as the centre's; not turning
// on its own, so that the ring rolls as a whole), a
// CircleCollider of `subBodyRadius` (friction and bounciness as the centre's
// collider), and the object's layer and tag. Each is held to the centre by a
// SpringJoint (`stiffness` Hz, `damping` ratio) and to the next one round the
// ring by another (`ringStiffness`, `ringDamping`), at their rest distances.
// The centre and its ring share a collision group of their own: none of them
// collides with another. With `kinematicCentre` the centre is held still from
// Start (SetKinematic(true, true)).
//
// Springs keep distances only: a hard landing can fold a sub-body through the
// centre to the far side, where every spring is at rest again and the ball
// stays crumpled. With `shapeStiffness` (Hz, 0 for none) each fixed step also
// pulls every sub-body towards its rest place in the centre's frame, with
// `shapeDamping` as the damping ratio, and pushes the centre back at that
// place: the ball keeps its round shape, and the ring and the centre roll
// together.
//
// Destroying the component takes the ring, its joints and its listeners away
// at once; the centre stays, as a plain body. Disabling it keeps the ring but
// stops its reports.
class SoftBody : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("subBodyCount", &SoftBody::subBodyCount_);
        f("radius", &SoftBody::radius_);
        f("subBodyRadius", &SoftBody::subBodyRadius_);
        f("subBodyMassFraction", &SoftBody::subBodyMassFraction_);
        f("stiffness", &SoftBody::stiffness_);
        f("damping", &SoftBody::damping_);
        f("ringStiffness", &SoftBody::ringStiffness_);
        f("ringDamping", &SoftBody::ringDamping_);
        f("kinematicCentre", &SoftBody::kinematicCentre_);
        f("shapeStiffness", &SoftBody::shapeStiffness_);
        f("shapeDamping", &SoftBody::shapeDamping_);
    }

    static constexpr int kMinSubBodies = 3;
    static constexpr int kMaxSubBodies = 64;

    // A sub-body of the ring.
    struct ReferencePoint {
        ObjectRef object;
        Ref<Rigidbody> body;
        glm::vec3 restPosition{0.0f};  // its place in the object's local frame at rest
    };

    // Set-up, read when the ring is built (at Start).
    int subBodyCount() const { return subBodyCount_; }
    void SetSubBodyCount(int count) { subBodyCount_ = count; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float subBodyRadius() const { return subBodyRadius_; }
    void SetSubBodyRadius(float radius) { subBodyRadius_ = radius; }
    float subBodyMassFraction() const { return subBodyMassFraction_; }
    void SetSubBodyMassFraction(float fraction) { subBodyMassFraction_ = fraction; }
    bool kinematicCentre() const { return kinematicCentre_; }
    void SetKinematicCentre(bool kinematic) { kinematicCentre_ = kinematic; }
    // Springs: frequency in Hz and damping ratio; these apply at once to a built ring.
    float stiffness() const { return stiffness_; }
    float damping() const { return damping_; }
    void SetSpring(float hertz, float dampingRatio);
    float ringStiffness() const { return ringStiffness_; }
    float ringDamping() const { return ringDamping_; }
    void SetRingSpring(float hertz, float dampingRatio);

    bool isBuilt() const { return built_; }
    // The ring in order (empty before Start).
    const std::vector<ReferencePoint>& referencePoints() const { return points_; }

    bool IsCentralKinematic() const;
    // kinematic && centralOnly: the centre is held still, the ring stays soft.
    // kinematic && !centralOnly: the whole ball is held still.
    // !kinematic: everything is dynamic again.
    // Becoming kinematic stops a body.
    void SetKinematic(bool kinematic, bool centralOnly);
    // Puts the centre at `position` (world) and the ring round it at rest,
    // every velocity zero; the bodies follow at the next physics sync.
    void SetPosition(const glm::vec3& position);

    // Reports of the ring, after the physics step in which they happen: a
    // contact beginning between a sub-body and anything (the Collision as the
    // sub-body receives it: thisCollider is the sub-body's), or a sub-body
    // entering a trigger. The centre's own reports reach the object's
    // components as usual. Listeners may destroy the soft body; destroying it
    // drops every listener at once.
    Subscription AddContactBeginListener(std::function<void(const Collision&)> listener);
    Subscription AddTriggerEnterListener(std::function<void(Collider&)> listener);

    float shapeStiffness() const { return shapeStiffness_; }
    void SetShape(float hertz, float dampingRatio) {
        shapeStiffness_ = hertz;
        shapeDamping_ = dampingRatio;
    }

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    friend class SoftBodyRelay;

    void Build();
    void Teardown();
    void ApplyRingKinematic();
    void ApplySprings();
    void DeliverContact(const Collision& collision);
    void DeliverTrigger(Collider& other);

    int subBodyCount_ = 12;
    float radius_ = 0.5f;
    float subBodyRadius_ = 0.1f;
    float subBodyMassFraction_ = 0.1f;
    float stiffness_ = 15.0f;
    float damping_ = 0.5f;
    float ringStiffness_ = 15.0f;
    float ringDamping_ = 0.5f;
    bool kinematicCentre_ = false;
    float shapeStiffness_ = 0.0f;
    float shapeDamping_ = 0.5f;

    bool built_ = false;
    bool ringKinematic_ = false;
    int group_ = 0;
    int previousGroup_ = 0;
    Ref<Rigidbody> centre_;
    std::vector<ReferencePoint> points_;
    std::vector<Ref<SpringJoint>> spokes_;  // sub-body i to the centre
    std::vector<Ref<SpringJoint>> rim_;     // sub-body i to sub-body i + 1
    Signal<const Collision&> contactBegan_{"soft body contact"};
    Signal<Collider&> triggerEntered_{"soft body trigger"};
};

}  // namespace engine
