#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
struct Mesh;
}  // namespace engine

// One simulated point of a jelly mesh, springing towards its target.
class JellyVertex {
public:
    int ID = 0;
    glm::vec3 Position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 Force{0.0f};

    JellyVertex(int _id, const glm::vec3& _pos) : ID(_id), Position(_pos) {}
    // One integration step towards `target` (world space).
    void Shake(const glm::vec3& target, float m, float s, float d);
};

// Makes the drawn mesh of its object wobble like jelly: every vertex trails
// behind its rest place and springs back, strongest at the top.
class VelmoJelly : public engine::Component {
public:
    float Intensity = 1.0f;
    float Mass = 20.0f;
    float stiffness = 0.5f;
    float damping = 0.75f;

    void Start() override;
    void FixedUpdate() override;
    const std::vector<JellyVertex>& vertices() const { return jv; }
    // The rest pose (the mesh the object had when first drawn) and the mesh
    // drawn now; both empty before the first frame.
    const engine::Mesh* RestMesh() const { return OriginalMesh.get(); }
    const engine::Mesh* DrawnMesh() const { return MeshClone.get(); }

    template <class F>
    static void Reflect(F& f) {
        f("Intensity", &VelmoJelly::Intensity);
        f("Mass", &VelmoJelly::Mass);
        f("stiffness", &VelmoJelly::stiffness);
        f("damping", &VelmoJelly::damping);
    }

private:
    std::shared_ptr<const engine::Mesh> OriginalMesh;
    std::shared_ptr<engine::Mesh> MeshClone;
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<JellyVertex> jv;
    std::vector<glm::vec3> vertexArray;
};
