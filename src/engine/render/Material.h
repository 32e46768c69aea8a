#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// A shared material: named colour and texture properties ("_Color",
// "_MainTex"). Objects hold a shared_ptr to it, so changing a property
// changes every object drawn with it. Materials by name live in Materials.
class Material {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetColor(const std::string& property, const glm::vec4& color) { colors_[property] = color; }
    glm::vec4 GetColor(const std::string& property, glm::vec4 fallback = glm::vec4(1.0f)) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? fallback : it->second;
    }
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    void SetTexture(const std::string& property, std::shared_ptr<const Image> image) { textures_[property] = std::move(image); }
    std::shared_ptr<const Image> GetTexture(const std::string& property) const {
        auto it = textures_.find(property);
        return it == textures_.end() ? nullptr : it->second;
    }
    // The main colour and texture the renderer draws with.
    glm::vec4 color() const { return GetColor("_Color"); }
    std::shared_ptr<const Image> mainTexture() const { return GetTexture("_MainTex"); }

private:
    std::string name_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, std::shared_ptr<const Image>> textures_;
};

// The run's shared materials by name: the same name gives the same material.
class Materials {
public:
    static std::shared_ptr<Material> Get(const std::string& name);
    static void Clear();
};

}  // namespace engine
