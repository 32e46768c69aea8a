/*
 * Slices a game object in two along a plane: its collision shapes as 2D outlines and its mesh in
 * 3D. PlanCut works out the result as a SliceCut and leaves the object as it is; CreatePieces then
 * clones the object and reshapes the original into the negative side and the clone into the
 * positive side. The same plane is expressed in three frames: world for the caller, body space
 * (position and rotation undone, scale kept) for the shapes, and object space for the mesh. Mass
 * is shared out by area, through a density kept in the plan.
 */
#include "engine/slicer/SliceableBase.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LiveCopy.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicer/MeshSlicer.h"

namespace engine {
namespace {

// The outline of a collider in body space (the object's frame at world
// scale), as its shapes are built; empty when it has no area.
std::vector<glm::vec2> OutlineOf(const Collider& collider, const glm::vec3& scale) {
    // The centre keeps the sign of the scale, so a mirrored object has its shapes on the mirrored
    // side, while the sizes below take absolute values.
    const glm::vec2 c{collider.center().x * scale.x, collider.center().y * scale.y};
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const glm::vec2 size{std::abs(box->size().x * scale.x), std::abs(box->size().y * scale.y)};
        return ShapeSlicer::BoxOutline(c, size, 0.0f);
    }
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&collider)) {
        // A circle stays a circle under uneven scale and takes the larger factor: radius 1 at
        // scale (2, 3) becomes 3.
        const float r = std::abs(circle->radius()) * std::max(std::abs(scale.x), std::abs(scale.y));
        return ShapeSlicer::CircleOutline(c, r);
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const bool vertical = capsule->direction() == CapsuleDirection::Vertical;
        const float r = std::abs(capsule->radius() * (vertical ? scale.x : scale.y));
        const float h = std::abs(capsule->height() * (vertical ? scale.y : scale.x));
        if (!(r >= ShapeList::kMinSize)) return {};
        // The height includes both round ends: height 4 and radius 1 put the end centres 1 either
        // side of c. With no straight part left, the capsule becomes a circle.
        const float half = 0.5f * h - r;
        if (!(half * 2.0f >= ShapeList::kMinSize)) return ShapeSlicer::CircleOutline(c, r);
        const glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
        return ShapeSlicer::CapsuleOutline(c + axis * half, c - axis * half, r);
    }
    if (const auto* polygon = dynamic_cast<const PolygonCollider*>(&collider)) {
        std::vector<glm::vec2> scaled;
        scaled.reserve(polygon->points().size());
        for (const glm::vec2& p : polygon->points())
            scaled.push_back({(p.x + collider.center().x) * scale.x, (p.y + collider.center().y) * scale.y});
        // A scale that is negative on one axis reverses the order of the points; taking the hull
        // puts them counter-clockwise again.
        return ShapeSlicer::ConvexOutline(scaled);
    }
    return {};
}

// Which side a mesh the plane does not cut lies on.
bool MeshOnPositiveSide(const Mesh& mesh, const glm::vec3& point, const glm::vec3& normal) {
    // The sum has the sign of the average corner's distance, so a few corners just across the
    // plane do not decide it. A mesh without corners sums to 0 and counts as negative.
    double sum = 0.0;
    for (const glm::vec3& p : mesh.positions) sum += glm::dot(p - point, normal);
    return sum > 0.0;
}

float AreaOf(const ShapePiece& piece) { return piece.area; }

}  // namespace

float SliceCut::NegativeArea() const {
    float a = 0.0f;
    // Slivers have an area though no parts, so their share of the mass is not lost.
    for (const ShapeCut& s : shapes) a += AreaOf(s.negative);
    return a;
}

float SliceCut::PositiveArea() const {
    float a = 0.0f;
    for (const ShapeCut& s : shapes) a += AreaOf(s.positive);
    return a;
}

std::vector<Collider*> SliceableBase::SolidShapes(const GameObject& object) {
    std::vector<Collider*> out;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (c->isTrigger()) continue;
        if (dynamic_cast<BoxCollider*>(c) || dynamic_cast<CircleCollider*>(c) || dynamic_cast<CapsuleCollider*>(c) ||
            dynamic_cast<PolygonCollider*>(c))
            out.push_back(c);
    }
    return out;
}

std::optional<SliceCut> SliceableBase::PlanCut(const glm::vec3& planePoint, const glm::vec3& planeNormal) const {
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    // Reshape divides by these two factors to get back to local points, so an object flattened to
    // zero can't be cut.
    if (scale.x == 0.0f || scale.y == 0.0f) return std::nullopt;

    // The plane in body space: the object's frame at world scale.
    const glm::quat toBody = glm::inverse(t.rotation());
    const glm::vec3 bodyPoint = toBody * (planePoint - t.position());
    const glm::vec3 bodyNormal = toBody * planeNormal;
    const std::optional<SliceLine> line = ShapeSlicer::LineOfPlane(bodyPoint, bodyNormal);
    if (!line) return std::nullopt;

    SliceCut cut;
    cut.planePoint = planePoint;
    cut.planeNormal = planeNormal;
    bool anyCut = false;
    float wholeArea = 0.0f;
    for (const Collider* c : SolidShapes(gameObject())) {
        const std::vector<glm::vec2> outline = OutlineOf(*c, scale);
        if (outline.empty()) continue;
        ShapeCut shape;
        shape.friction = c->friction();
        shape.bounciness = c->bounciness();
        shape.centerZ = c->center().z;
        const glm::vec2 range = c->depthRange();
        // Divided by the scale, as the points are in Reshape, because the new collider is set up
        // in local units.
        shape.depth = scale.z != 0.0f ? (range.y - range.x) / std::abs(scale.z) : 1.0f;
        if (std::optional<ShapePieces> pieces = ShapeSlicer::Slice(outline, *line)) {
            shape.negative = std::move(pieces->negative);
            shape.positive = std::move(pieces->positive);
            anyCut = true;
        } else {
            // Wholly on one side: the side of its centroid.
            ShapePiece whole = ShapeSlicer::Piece(outline);
            // A centroid exactly on the line counts as negative, like a sum of zero in
            // MeshOnPositiveSide.
            const bool positive = glm::dot(whole.centroid - line->point, line->normal) > 0.0f;
            (positive ? shape.positive : shape.negative) = std::move(whole);
        }
        wholeArea += shape.negative.area + shape.positive.area;
        cut.shapes.push_back(std::move(shape));
    }
    // At least one shape must really be cut. A plane that merely passes between shapes gives no
    // plan, even if it would cut the mesh.
    if (!anyCut) return std::nullopt;

    // Mass per unit of area: mass 6 over area 3 gives 2, so a side of area 1 later weighs 2 and
    // the other 4.
    if (const Rigidbody* rb = gameObject().GetComponent<Rigidbody>(); rb && wholeArea > 0.0f) cut.density = rb->mass() / wholeArea;

    if (const MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>(); renderer && renderer->mesh()) {
        // The plane in object space: points by the inverse pose, normals by
        // the transpose of the pose's linear part, so that sides are kept.
        const glm::mat4 toWorld = t.localToWorldMatrix();
        const glm::vec3 meshPoint = glm::vec3(glm::inverse(toWorld) * glm::vec4(planePoint, 1.0f));
        // With a scale of 2 along x, a normal of (1, 0, 0) becomes (2, 0, 0). The length does not
        // matter, as MeshSlicer normalises it.
        const glm::vec3 meshNormal = glm::transpose(glm::mat3(toWorld)) * planeNormal;
        const Mesh& mesh = *renderer->mesh();
        if (std::optional<MeshPieces> pieces = MeshSlicer::Slice(mesh, meshPoint, meshNormal, capUvScale)) {
            cut.negativeMesh = std::make_shared<Mesh>(std::move(pieces->negative));
            cut.positiveMesh = std::make_shared<Mesh>(std::move(pieces->positive));
        } else {
            // A shape is cut but the mesh is not. The other side gets an empty mesh and not null,
            // since Reshape leaves the old mesh in place for null.
            auto whole = std::make_shared<Mesh>(mesh);
            auto empty = std::make_shared<Mesh>();
            const bool positive = MeshOnPositiveSide(mesh, meshPoint, meshNormal);
            cut.negativeMesh = positive ? empty : whole;
            cut.positiveMesh = positive ? whole : empty;
        }
    }
    return cut;
}

std::optional<SlicedPieces> SliceableBase::Slice(const glm::vec3& planePoint, const glm::vec3& planeNormal) {
    std::optional<SliceCut> cut = PlanCut(planePoint, planeNormal);
    if (!cut) return std::nullopt;
    return CreatePieces(*cut);
}

SlicedPieces SliceableBase::CreatePieces(const SliceCut& cut) {
    GameObject& self = gameObject();
    // The copy is taken before this object changes, so it starts as the whole.
    GameObject* copy = LiveCopy::Clone(self, self.transform().parent());
    Reshape(self, cut, false);
    // Without a copy this object still becomes the negative side, and the result holds null for
    // the positive one.
    if (copy) Reshape(*copy, cut, true);
    // The two cut faces lie flat on each other: pieces that touched there
    // would wedge like an arch and neither could swing on its hinge. The
    // pieces of one prop pass through each other (a later cut's pieces join
    // the same group, which the copy takes from the original).
    if (auto* body = self.GetComponent<Rigidbody>()) {
        if (body->collisionGroup() == 0) body->SetCollisionGroup(Rigidbody::NewCollisionGroup());
        if (copy)
            if (auto* other = copy->GetComponent<Rigidbody>()) other->SetCollisionGroup(body->collisionGroup());
    }
    return {&self, copy};
}

void SliceableBase::Reshape(GameObject& piece, const SliceCut& cut, bool positive) {
    if (auto* renderer = piece.GetComponent<MeshRenderer>(); renderer && (positive ? cut.positiveMesh : cut.negativeMesh))
        renderer->SetMesh(positive ? cut.positiveMesh : cut.negativeMesh);

    // The old shapes go at once, so that no step sees the whole again.
    Runtime& rt = piece.runtime();
    // This must come before the new colliders are added: SolidShapes finds polygon colliders too
    // and would return those as well.
    for (Collider* c : SolidShapes(piece)) rt.DestroyImmediate(c);

    const glm::vec3 scale = piece.transform().lossyScale();
    for (const ShapeCut& shape : cut.shapes) {
        const ShapePiece& side = positive ? shape.positive : shape.negative;
        for (const std::vector<glm::vec2>& part : side.parts) {
            std::vector<glm::vec2> points;
            points.reserve(part.size());
            // From body space back to local space: at scale 4 a corner at x = 2 is stored as 0.5.
            // The old centre is already part of the corners, which is why x and y of the new
            // centre are zero.
            for (const glm::vec2& p : part) points.push_back({p.x / scale.x, p.y / scale.y});
            auto* collider = piece.AddComponent<PolygonCollider>();
            collider->SetFriction(shape.friction);
            collider->SetBounciness(shape.bounciness);
            collider->SetCenter({0.0f, 0.0f, shape.centerZ});
            collider->SetDepth(shape.depth);
            collider->SetPoints(std::move(points));
        }
    }

    if (auto* rb = piece.GetComponent<Rigidbody>(); rb && cut.density > 0.0f)
        rb->SetMass(cut.density * (positive ? cut.PositiveArea() : cut.NegativeArea()));
}

}  // namespace engine
