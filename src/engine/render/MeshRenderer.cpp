/*
 * Lists each renderer from construction to destruction, resolves its mesh and material from data,
 * and measures its world box. Awake fills only what is still null, so a mesh or material set
 * earlier in code wins over the named one. The box reads the mesh after mesh() has brought a
 * tube's vertices up to date.
 */
#include "engine/render/MeshRenderer.h"

#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderList.h"

namespace engine {

MeshRenderer::MeshRenderer() { RenderList<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(this); }

void MeshRenderer::Awake() {
    if (!meshShape.shape.empty() && !mesh_) {
        try {
            mesh_ = MeshFactory::Shared(meshShape);
        } catch (const std::invalid_argument& e) {
            Log::Error("MeshRenderer on \"" + gameObject().name() + "\": " + e.what());
        }
    }
    if (!materialName.empty() && !material_) material_ = Materials::Get(materialName);
}

void MeshRenderer::CopyLiveState(const MeshRenderer& source) {
    mesh_ = source.mesh_;
    tube_ = source.tube_;
    material_ = source.material_;
    outline = source.outline;
    outlineShade = source.outlineShade;
}

Bounds MeshRenderer::worldBounds() const {
    const Transform& t = transform();
    mesh();  // a tube's vertices, written out
    if (!mesh_ || mesh_->positions.empty()) {
        const glm::vec3 p = t.position();
        return {p, p};
    }
    const glm::mat4 m = t.localToWorldMatrix();
    // Starts inverted, so the first vertex sets both corners. Transforming every vertex, not a
    // local box's corners, keeps the result tight under rotation.
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& p : mesh_->positions) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

}  // namespace engine
