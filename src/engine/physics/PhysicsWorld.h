#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/System.h"
#include "engine/physics/ParentFrame.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider;
class ContactRecorder;
class Joint;
class JointReleaser;
class LayerFilter;
class Rigidbody;

// The physics of the gameplay plane: owns the Box2D world, keeps it in step
// with the scene's Rigidbody, Collider and Joint components, steps it
// and delivers the contact and trigger reports after each step. The app
// creates one and adds it to the runtime; components find it through
// Current(). Components enabled before it exists join it when it is created.
class PhysicsWorld : public System {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr int kLayers = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    // The scene's "physics" block: {"gravity": [x, y], "ignoreLayerCollisions":
    // [[a, b], ...]}. Absent values take the defaults (gravity [0, -9.81], every
    // layer colliding with every layer).
    void OnSceneSettings(const nlohmann::json& settings) override;
    // Sync with the scene, one Box2D step, poses written back, reports delivered.
    void FixedStep(float dt) override;
    // Tells the stepped listeners, when the world stepped this frame.
    void AfterFixedSteps() override;

    // Called once a frame after the frame's last step, when there was one: for
    // what shows the results of a step (a chain's tube on its nodes).
    Subscription OnStepped(std::function<void()> listener);

    glm::vec2 gravity() const;
    void SetGravity(const glm::vec2& gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void SetAllowSleeping(bool allow);

    // Brings Box2D up to date with the scene now: new and changed shapes,
    // bodies and shapes whose Transform (or an ancestor) game code changed
    // since the last sync, layers, pending joints. Queries call it first; with
    // nothing changed it costs a comparison.
    void SyncTransforms();

    // What the syncs did so far: passes that had something to look at, and
    // transforms taken into Box2D (a body teleported, a static shape moved, a
    // shape rebuilt for a new scale, parent or place on its body).
    struct SyncCounts {
        uint64_t passes = 0;
        uint64_t pushes = 0;
    };
    const SyncCounts& syncCounts() const { return syncCounts_; }

    // Box2D's own counts (bodies include one for each static collider).
    int bodyCount() const;
    int jointCount() const;
    int contactCount() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class Physics;
    friend class ContactRecorder;

    void Adopt();
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void AddMover(Rigidbody& rb);
    void RehomeColliders(Rigidbody& rb);
    void ApplyMoves(float dt);
    void EndMoves();
    void WriteBack();
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T& item);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<ContactRecorder> recorder_;
    std::unique_ptr<JointReleaser> releaser_;
    b2Body* ground_ = nullptr;  // the fixed world for joints without a connected body

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    std::vector<Rigidbody*> movers_;
    int pendingJoints_ = 0;
    bool massDirty_ = false;
    bool refilter_ = false;
    bool shapesDirty_ = false;  // some collider waits to be built
    // The transform change counters when the scene and Box2D last agreed.
    uint64_t syncedChanges_ = 0;
    uint64_t syncedMirroredChanges_ = 0;
    SyncCounts syncCounts_;

    Signal<> stepped_{"physics stepped"};
    bool steppedThisFrame_ = false;

    struct NestedWrite {
        int depth;
        size_t index;
        Rigidbody* rb;
        bool moved;
    };
    std::vector<NestedWrite> nested_;   // reused every step
    std::vector<NestedWrite> byDepth_;  // nested_ put in depth order, reused
    std::vector<size_t> depthStarts_;
    ParentFrame frame_;
    std::vector<b2Fixture*> scratch_;  // reused by queries
};

}  // namespace engine
