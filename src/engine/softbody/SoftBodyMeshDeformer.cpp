/*
 * Bends a copy of the renderer's mesh to follow a SoftBody ring. Deform adopts the mesh when the
 * renderer shows one it does not know, and Weigh ties each vertex to two neighbouring sub-bodies.
 * Each later call splits the ring's movement into one common turn and a leftover offset per
 * sub-body, and writes the vertices from the untouched rest_ copy, so errors do not build up.
 * OnDestroy puts the original mesh back.
 */
#include "engine/softbody/SoftBodyMeshDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/softbody/SoftBody.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// Angle of a point about the origin in [0, 2 pi).
float AngleOf(glm::vec2 p) {
    const float a = std::atan2(p.y, p.x);
    return a < 0.0f ? a + kTwoPi : a;
}

// Rotates by the angle whose cosine and sine are given; passing -s undoes the turn.
glm::vec2 Turn(float c, float s, glm::vec2 v) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }
}  // namespace

bool SoftBodyMeshDeformer::Adopt(MeshRenderer& renderer, const SoftBody& body) {
    const std::shared_ptr<Mesh>& mesh = renderer.mesh();
    if (!mesh) return false;
    // The original and both copies are taken before SetMesh, since `mesh` may refer to the
    // renderer's own pointer.
    original_ = mesh;
    rest_ = *mesh;
    deformed_ = std::make_shared<Mesh>(*mesh);
    renderer.SetMesh(deformed_);
    Weigh(body);
    return true;
}

// The ring must not be empty, which Deform checks first, and its rest angles must rise with the
// index for the search below to find the right neighbour.
void SoftBodyMeshDeformer::Weigh(const SoftBody& body) {
    const auto& ring = body.referencePoints();
    const size_t n = ring.size();
    restAngles_.clear();
    for (const SoftBody::ReferencePoint& p : ring) restAngles_.push_back(AngleOf(glm::vec2(p.restPosition)));
    const float ringRadius = glm::length(glm::vec2(ring.front().restPosition));
    lastRing_.clear();
    weights_.assign(rest_.positions.size(), Weight{});
    for (size_t k = 0; k < rest_.positions.size(); ++k) {
        const glm::vec2 v(rest_.positions[k]);
        const float angle = AngleOf(v);
        // The last sub-body at or below the angle; below the first one, the last of the ring.
        size_t first = n - 1;
        for (size_t i = 0; i < n; ++i)
            if (restAngles_[i] <= angle) first = i;
        const size_t next = (first + 1) % n;
        // The gap that crosses angle zero comes out negative and is wrapped. With 12 sub-bodies
        // the last sits at 330 degrees and the next at 0, so span goes from -330 to 30; a vertex
        // at 345 gets along = 0.5.
        float span = restAngles_[next] - restAngles_[first];
        if (span <= 0.0f) span += kTwoPi;
        float from = angle - restAngles_[first];
        if (from < 0.0f) from += kTwoPi;
        Weight& w = weights_[k];
        w.first = static_cast<uint32_t>(first);
        w.along = std::clamp(from / span, 0.0f, 1.0f);
        // Inner vertices move less: at half the ring radius reach is 0.5, at the origin 0. Outside
        // the ring it is capped at 1.
        w.reach = ringRadius > 0.0f ? std::min(glm::length(v) / ringRadius, 1.0f) : 1.0f;
    }
}

void SoftBodyMeshDeformer::Deform() {
    const SoftBody* body = gameObject().GetComponent<SoftBody>();
    MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!body || !renderer || body->referencePoints().empty()) return;
    bool fresh = false;
    // A mesh that someone else has set on the renderer is taken as the new rest shape.
    if (!deformed_ || renderer->mesh() != deformed_) {
        if (!Adopt(*renderer, *body)) return;
        fresh = true;
    }
    const auto& ring = body->referencePoints();
    const size_t n = ring.size();
    if (n != restAngles_.size()) {
        Weigh(*body);
        fresh = true;
    }

    // The ring now, in the object's frame: the sub-bodies are its children.
    residual_.resize(n);
    bool moved = fresh || lastRing_.size() != n;
    lastRing_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const GameObject* o = ring[i].object.get();
        // A sub-body that no longer exists counts as being at rest.
        const glm::vec2 now(o ? o->transform().localPosition() : ring[i].restPosition);
        moved = moved || now != lastRing_[i];
        lastRing_[i] = now;
    }
    if (!moved) return;

    // The turn that best maps the rest ring onto the ring now (least squares);
    // none, exactly, when the ring is at rest.
    float cross = 0.0f, dot = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 r(ring[i].restPosition);
        const glm::vec2 c = lastRing_[i];
        cross += r.x * c.y - r.y * c.x;
        dot += r.x * c.x + r.y * c.y;
    }
    float cs = 1.0f, sn = 0.0f;
    // A half turn can give cross = 0 with a negative dot, so cross alone would miss it. For a
    // quarter turn, (0.5, 0) going to (0, 0.5) adds 0.25 to cross and 0 to dot, which gives 90
    // degrees.
    if (cross != 0.0f || dot < 0.0f) {
        const float turn = std::atan2(cross, dot);
        cs = std::cos(turn);
        sn = std::sin(turn);
    }
    // What is left once the turn is undone: the squash, in the rest frame.
    for (size_t i = 0; i < n; ++i) residual_[i] = Turn(cs, -sn, lastRing_[i]) - glm::vec2(ring[i].restPosition);

    Mesh& out = *deformed_;
    const bool normals = rest_.normals.size() == rest_.positions.size() && out.normals.size() == rest_.normals.size();
    for (size_t k = 0; k < rest_.positions.size() && k < out.positions.size(); ++k) {
        const Weight& w = weights_[k];
        const glm::vec2 offset = glm::mix(residual_[w.first], residual_[(w.first + 1) % n], w.along);
        const glm::vec3& v = rest_.positions[k];
        // The offset is in the rest frame, so it must be added before the turn.
        const glm::vec2 p = Turn(cs, sn, glm::vec2(v) + w.reach * offset);
        out.positions[k] = {p.x, p.y, v.z};
        if (normals) {
            const glm::vec3& nv = rest_.normals[k];
            // Normals follow the common turn only; the squash does not tilt them.
            const glm::vec2 nn = Turn(cs, sn, glm::vec2(nv));
            out.normals[k] = {nn.x, nn.y, nv.z};
        }
    }
    out.MarkChanged();
}

void SoftBodyMeshDeformer::OnDestroy() {
    MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>();
    // Restores the original only while the renderer still shows the deformed copy, so a mesh set
    // later by other code is kept.
    if (renderer && deformed_ && renderer->mesh() == deformed_) renderer->SetMesh(original_);
}

}  // namespace engine
