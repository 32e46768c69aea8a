#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a shared material at its object's pose. The mesh is
// either made from data (a procedural shape, see MeshShape) or handed over in
// code (a tube, a deformed copy); several renderers may share one mesh.
class MeshRenderer : public Component {
public:
    // A procedural shape given in data: {"shape": "box", "size": [1, 1, 1]}.
    struct MeshShape {
        std::string shape;             // "", "box", "sphere", "capsule", "cylinder", "quad"
        glm::vec3 size{1.0f};          // box and quad: extents; sphere, capsule, cylinder: diameter x, height y
        int segments = 24;             // around, for the round shapes
        template <class F>
        static void Reflect(F& f) {
            f("shape", &MeshShape::shape);
            f("size", &MeshShape::size);
            f("segments", &MeshShape::segments);
        }
    };

    MeshShape meshShape;
    std::string materialName;  // the shared material, by name (Materials::Get)
    bool castShadows = false;

    template <class F>
    static void Reflect(F& f) {
        f("mesh", &MeshRenderer::meshShape);
        f("material", &MeshRenderer::materialName);
    }

    void Awake() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // World-space box around the mesh as drawn now (its current vertices).
    Bounds worldBounds() const;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
