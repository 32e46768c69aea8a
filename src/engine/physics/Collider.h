#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/physics/PoseStamp.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class ShapeList;
class Transform;

// A collision shape: a 2D shape in the gameplay plane, extruded over a depth
// range in z for 3D ray casts. It belongs to the nearest Rigidbody on its
// object or above it (a compound body), or to a static body of its own. All
// sizes are scaled by the object's lossy scale; a shape scaled to nothing
// has no collision. The object's layer is the shape's layer.
class Collider : public Component {
public:
    template <class F>
    static void Reflect(F& f) {
        f("isTrigger", &Collider::isTrigger_);
        f("friction", &Collider::friction_);
        f("bounciness", &Collider::bounciness_);
        f("center", &Collider::center_);
        f("depth", &Collider::depth_);
    }

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // Offset of the shape in the object's frame (scaled with it).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // Extent of the shape in z before scaling; 0 takes the shape's own size
    // (a box's size.z, a circle's diameter, 1 for outlines).
    float depth() const { return depth_; }
    void SetDepth(float depth);
    // World z range [min, max] of the extruded shape, centred on the
    // object's z plus the scaled center.z.
    glm::vec2 depthRange() const;

    // The body the shape moves with; null for a static collider.
    Rigidbody* attachedRigidbody() const { return rb_; }
    // World bounds of the shape (after bringing physics up to date).
    Bounds bounds() const;
    // The same worked out from the collider's data and its object's
    // transform as they are now, leaving physics alone: nothing is built or
    // moved in the world, so asking changes no simulation.
    Bounds ShapeBounds() const;
    // The point of the shape nearest to `point` (the point itself when inside);
    // z is the point's. Without shapes: the object's position.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    bool OverlapPoint(const glm::vec2& point) const;
    // Box2D shapes the collider is made of right now (0: no collision).
    int shapeCount() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Adds the shapes in the object's frame, sizes scaled by `scale` (the
    // object's lossy scale), center included.
    virtual void BuildShapes(ShapeList& out, const glm::vec3& scale) const = 0;
    // Extent in z before scaling when depth is automatic.
    virtual float NaturalDepth() const = 0;
    // The shape's data changed: rebuild it at the next physics sync.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactRecorder;
    friend class Physics;
    friend class ShapeList;
    friend class JointReleaser;

    Rigidbody* FindHost() const;
    void Build();
    void Unbuild();
    void ApplyLayer(int layer);
    void ApplyMaterial();
    void ForgetFixture(b2Fixture* fixture);

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    glm::vec3 center_{0.0f};
    float depth_ = 0.0f;

    // Physics state, owned by the PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    size_t index_ = 0;  // in the world's collider list
    bool dirty_ = true;
    Rigidbody* rb_ = nullptr;
    b2Body* body_ = nullptr;
    bool ownsBody_ = false;  // a static body of its own
    std::vector<b2Fixture*> fixtures_;
    int layer_ = 0;
    glm::vec3 builtScale_{1.0f};
    const Transform* builtParent_ = nullptr;
    glm::vec3 builtLocalPosition_{0.0f};
    glm::quat builtLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    PoseStamp stamp_;  // pose of a static collider's object
    struct PairLink {
        Collider* other;
        uint32_t index;  // in the ContactRecorder
    };
    std::vector<PairLink> pairs_;  // contact pairs it takes part in
    // The hooks its party (its object and its body's) hears, as of
    // Component::hearingChanges() heardAt_ with the body heardRb_.
    uint16_t heard_ = 0;
    uint64_t heardAt_ = ~uint64_t{0};
    const Rigidbody* heardRb_ = nullptr;
};

}  // namespace engine
