#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;
class SoftBody;

// Bends the mesh of its object's MeshRenderer with the object's SoftBody
// ring, so that the ball squashes where it presses on something. The first
// time, it takes a private copy of the renderer's mesh (the rest mesh is left
// as it was, for whoever else shares it) and gives the renderer the copy to
// draw; destroying the deformer gives the renderer its own mesh back.
//
// In the object's local frame: the ring's overall turn from its rest pose is
// fitted first (a rolling ball turns its mesh with it), and each vertex then
// moves by the leftover offset of the two sub-bodies whose rest angles
// bracket its own, weighted by angle; vertices inside the ring move in
// proportion to their distance from the centre, vertices on or beyond it by
// the full offset. z is left alone; normals turn with the ring. Done in
// LateUpdate, after the frame's physics steps, and only when the ring moved.
class SoftBodyMeshDeformer : public Component {
public:
    // Brings the drawn mesh up to the ring's pose now.
    void Deform();
    // The mesh being drawn (null until the first deformation).
    const std::shared_ptr<Mesh>& deformedMesh() const { return deformed_; }

    void LateUpdate() override { Deform(); }
    void OnDestroy() override;

private:
    struct Weight {
        uint32_t first = 0;  // sub-body at or below the vertex's angle; the next one follows it
        float along = 0.0f;  // 0 at `first`, 1 at the next
        float reach = 0.0f;  // share of the ring's offset the vertex takes
    };

    // Takes the renderer's mesh as the rest shape when it is not ours.
    bool Adopt(MeshRenderer& renderer, const SoftBody& body);
    void Weigh(const SoftBody& body);

    std::shared_ptr<Mesh> original_;
    Mesh rest_;
    std::shared_ptr<Mesh> deformed_;
    std::vector<Weight> weights_;
    std::vector<float> restAngles_;  // of the ring, increasing, in [0, 2 pi)
    std::vector<glm::vec2> lastRing_;
    std::vector<glm::vec2> residual_;  // scratch
};

}  // namespace engine
