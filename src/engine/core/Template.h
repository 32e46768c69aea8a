#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/SerialFwd.h"

namespace engine {

class GameObject;
class Runtime;
class Template;
class Transform;

// One scene object as data: its name, tag, layer, pose, components with their
// field values, and children. Checked when the file is read: an unknown key,
// component type or field is an error naming the file and the field.
struct NodeSpec {
    struct ComponentSpec {
        const ComponentType* type = nullptr;
        bool enabled = true;
        std::vector<std::pair<const ComponentType::Setter*, const Json*>> fields;
        std::vector<std::string> fieldNames;
    };
    std::string name = "Object";
    bool hasName = false;
    std::string tag = "Untagged";
    bool hasTag = false;
    int layer = 0;
    bool hasLayer = false;
    bool active = true;
    bool hasActive = false;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    bool hasPosition = false, hasRotation = false, hasScale = false;
    std::shared_ptr<const Template> nested;  // "template": an instance of another template
    std::vector<ComponentSpec> components;
    std::vector<NodeSpec> children;

    // Objects nest at most this deep in one file (a template's root or a
    // scene's root objects are at depth 1); deeper is a DataError.
    static constexpr int kMaxDepth = 64;

    static NodeSpec Parse(const Json& j, LoadContext& c);
    // Creates the object tree under parent without waking it; references are
    // deferred into the context.
    GameObject* Build(Runtime& rt, Transform* parent, LoadContext& c) const;

private:
    static NodeSpec Parse(const Json& j, LoadContext& c, int depth);
    void Fill(GameObject& o, Runtime& rt, LoadContext& c) const;
};

// A stored scene object that is instantiated at run time.
class Template {
public:
    Template(std::string name, std::string file, std::shared_ptr<const Json> json);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const NodeSpec& root() const { return root_; }

    // Under parent, keeping the template's local pose.
    GameObject* Instantiate(Runtime& rt, Transform* parent = nullptr) const;
    // At a world pose, under parent; creation hooks see the final pose.
    GameObject* Instantiate(Runtime& rt, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr) const;
    // Builds without waking; used for templates nested in scenes and templates.
    GameObject* BuildInto(Runtime& rt, Transform* parent, LoadContext& outer) const;

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const Json> json_;  // owns the values the spec points into
    NodeSpec root_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
