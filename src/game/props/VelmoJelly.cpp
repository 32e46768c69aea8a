/*
 * Treats each vertex as a damped spring in world space and writes the blended result into a
 * private copy of the mesh. Start makes that copy and one JellyVertex per position. Each
 * FixedUpdate takes its targets from the rest pose and the current transform, so moving the object
 * is what sets the vertices swinging.
 */
#include "props/VelmoJelly.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void JellyVertex::Shake(const glm::vec3& target, float m, float s, float d) {
    Force = (target - Position) * s;
    // With the default mass 20, stiffness 0.5 and damping 0.75, a resting point 1 unit from its
    // target gets force 0.5 and velocity 0.025 * 0.75 = 0.01875.
    velocity = (velocity + Force / m) * d;
    Position += velocity;
    if (glm::length(velocity + Force + Force / m) < 0.001f) Position = target;
}

void VelmoJelly::Start() {
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    if (!r || !r->mesh()) return;
    renderer = r;
    OriginalMesh = r->mesh();
    // The shared mesh is the rest pose and is never written.
    MeshClone = std::make_shared<engine::Mesh>(*OriginalMesh);
    r->SetMesh(MeshClone);
    jv.clear();
    for (size_t i = 0; i < MeshClone->positions.size(); ++i)
        jv.emplace_back(static_cast<int>(i), transform().TransformPoint(MeshClone->positions[i]));
}

void VelmoJelly::FixedUpdate() {
    engine::MeshRenderer* r = renderer.get();
    if (!r || !MeshClone) return;
    vertexArray = OriginalMesh->positions;
    const engine::Bounds box = r->worldBounds();
    const float top = box.max.y;
    const float height = box.max.y - box.min.y;
    for (JellyVertex& v : jv) {
        const glm::vec3 target = transform().TransformPoint(vertexArray[static_cast<size_t>(v.ID)]);
        // A flat box has no height to fade over: the whole mesh wobbles fully.
        const float weight = height > 0.0f ? Intensity * (1.0f - (top - target.y) / height) : Intensity;
        v.Shake(target, Mass, stiffness, damping);
        const glm::vec3 local = transform().InverseTransformPoint(v.Position);
        auto& rest = vertexArray[static_cast<size_t>(v.ID)];
        // The clamp is needed because an Intensity above 1, or a target outside the box, gives a
        // weight beyond 0 to 1.
        rest = glm::mix(rest, local, std::clamp(weight, 0.0f, 1.0f));
    }
    MeshClone->positions = vertexArray;
    MeshClone->MarkChanged();
}
