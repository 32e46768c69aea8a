#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"
#include "engine/render/TubeRings.h"

namespace engine {

// Draws a mesh with a shared material at its object's pose. The mesh is
// either made from data (a procedural shape, see MeshShape) or handed over in
// code (a tube, a deformed copy); several renderers may share one mesh. A
// material whose colour has alpha below one is drawn blended, after the
// opaque scene. A tube is handed over as its rings (SetTube): the GL renderer
// places its vertices on them as it draws, and its mesh is written out from
// them when mesh() is read.
class MeshRenderer : public Component {
public:
    using MeshShape = engine::MeshShape;

    MeshRenderer();
    ~MeshRenderer() override;

    MeshShape meshShape;
    std::string materialName;  // the shared material, by name (Materials::Get)
    bool castShadows = false;
    bool doubleSided = false;  // draw back faces too (meshes of unknown winding)
    // An outline round the silhouette of a one-sided lit mesh with normals:
    // where the surface turns away from the eye, the outer `outline` share of
    // its apparent width (0: none) is drawn in `outlineShade` of its colour.
    float outline = 0.0f;
    float outlineShade = 0.4f;

    template <class F>
    static void Reflect(F& f) {
        f("mesh", &MeshRenderer::meshShape);
        f("material", &MeshRenderer::materialName);
        f("doubleSided", &MeshRenderer::doubleSided);
        f("castShadows", &MeshRenderer::castShadows);
        f("outline", &MeshRenderer::outline);
        f("outlineShade", &MeshRenderer::outlineShade);
    }

    // Builds the mesh of meshShape (shared with every renderer of the same
    // shape) and takes the material named materialName. A shape that cannot
    // be built is logged as an error and leaves the renderer without a mesh.
    void Awake() override;

    // The mesh as drawn now (a tube's written out from its rings first).
    const std::shared_ptr<Mesh>& mesh() const {
        if (tube_ && tube_->unbakedMesh() == mesh_) tube_->Bake();
        return mesh_;
    }
    bool hasMesh() const { return mesh_ != nullptr; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // Draws `tube` (its mesh, until another is set).
    void SetTube(std::shared_ptr<TubeRings> tube) {
        mesh_ = tube ? tube->unbakedMesh() : nullptr;
        tube_ = std::move(tube);
    }
    // The tube drawn, if the mesh drawn is still that tube's.
    std::shared_ptr<TubeRings> tube() const { return tube_ && tube_->unbakedMesh() == mesh_ ? tube_ : nullptr; }
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // A live copy draws what the original draws now: the same mesh (shared,
    // also one handed over in code) and the same material.
    void CopyLiveState(const MeshRenderer& source);
    // World-space box around the mesh as drawn now (its current vertices).
    // Without a mesh: the object's position.
    Bounds worldBounds() const;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<TubeRings> tube_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
