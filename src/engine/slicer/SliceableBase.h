#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/slicer/ShapeSlicer.h"

namespace engine {

class Collider;
class GameObject;

// The two pieces of a cut object: `negative` on the side of the cutting
// plane opposite to its normal, `positive` on the side the normal points to.
// Pointers for the caller's immediate use; keep ObjectRefs across frames.
struct SlicedPieces {
    GameObject* negative = nullptr;
    GameObject* positive = nullptr;
};

// One solid collision shape of a cut object, as the cut divides it. Outlines
// and parts are in body space: the object's frame at world scale (its
// position and rotation, not its scale).
struct ShapeCut {
    float friction = 0.4f;
    float bounciness = 0.0f;
    float centerZ = 0.0f;  // the shape's center.z, before scaling
    float depth = 1.0f;    // its extent in z, before scaling
    // Either side may be empty (area 0, no parts) when the shape lies wholly
    // on the other one; a sliver has area but no parts.
    ShapePiece negative;
    ShapePiece positive;
};

// Everything a cut has worked out before any piece exists.
struct SliceCut {
    // The cutting plane in world space.
    glm::vec3 planePoint{0.0f};
    glm::vec3 planeNormal{1.0f, 0.0f, 0.0f};
    // The mesh's two sides in object space. A mesh the plane passes by goes
    // whole to the side it lies on and the other side is empty; both are
    // null when the object has no mesh renderer or no mesh.
    std::shared_ptr<Mesh> negativeMesh;
    std::shared_ptr<Mesh> positiveMesh;
    // Every solid box, circle, capsule and polygon collider of the object,
    // in the object's order.
    std::vector<ShapeCut> shapes;
    // The body's mass per square unit of its solid shapes; 0 without a body.
    float density = 0.0f;

    float NegativeArea() const;
    float PositiveArea() const;
};

// A scene object that a plane can cut in two. It cuts the object's
// MeshRenderer mesh into two closed pieces (MeshSlicer) and its solid
// collision shapes into the two sides (ShapeSlicer). The negative piece is
// this object, reshaped: its mesh replaced and its solid box, circle, capsule
// and polygon colliders replaced by polygon colliders for the parts of its
// side (a sliver side gets none). The positive piece is a live copy of the
// object before the cut (same components, current values, hinge joints to
// the same connected bodies) under the same parent, reshaped to its side.
// Each piece's Rigidbody takes the mass of its area at the density the
// whole had. Triggers and other colliders stay as they are on both pieces.
// Each piece carries this component again and can be cut again.
//
// The object is expected to carry a Rigidbody, at least one solid collider
// on its own scene object and a MeshRenderer; a plane that cuts none of its
// solid shapes does nothing.
class SliceableBase : public Component {
public:
    // Scale of the cap's texture coordinates (mesh units to texture units).
    float capUvScale = 1.0f;

    template <class F>
    static void Reflect(F& f) {
        f("capUvScale", &SliceableBase::capUvScale);
    }

    // Cuts the object by the plane through `planePoint` with normal
    // `planeNormal` (world space; the plane contains the depth axis, and the
    // normal need not be of unit length). Nothing, and no change, when the
    // plane misses the object's solid shapes.
    std::optional<SlicedPieces> Slice(const glm::vec3& planePoint, const glm::vec3& planeNormal);

    // The cut the plane would make, without changing anything; nothing when
    // it misses.
    std::optional<SliceCut> PlanCut(const glm::vec3& planePoint, const glm::vec3& planeNormal) const;

    // The colliders a cut divides: solid boxes, circles, capsules and
    // polygons on the object itself, in the object's order.
    static std::vector<Collider*> SolidShapes(const GameObject& object);

protected:
    // Makes the two pieces of a cut: copies the object as it is for the
    // positive piece, then reshapes this object to the negative side and the
    // copy to the positive one. Subclasses call this and add their own
    // behaviour to the pieces.
    virtual SlicedPieces CreatePieces(const SliceCut& cut);

    // Gives `piece` one side of the cut: mesh, colliders and mass.
    static void Reshape(GameObject& piece, const SliceCut& cut, bool positive);
};

}  // namespace engine
