/*
 * Finds the registered type of a component from its runtime class and writes its fields to JSON
 * through that type's getters.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
    // typeid gives the exact class, so an unregistered subclass of a registered type is not found
    // and falls back to its own class name.
    auto it = names_.find(std::type_index(typeid(c)));
    return it != names_.end() ? it->second : SimpleTypeName(typeid(c));
}

const ComponentType* ComponentRegistry::TypeOf(const Component& c) const {
    auto it = names_.find(std::type_index(typeid(c)));
    return it == names_.end() ? nullptr : Find(it->second);
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> out;
    out.reserve(types_.size());
    // The pointers refer to entries in the map, which stay in place when later registrations make
    // it grow.
    for (const auto& [name, type] : types_) out.push_back(&type);
    // The hash map has no dependable order; sorting by name gives callers a stable one.
    std::sort(out.begin(), out.end(), [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
    return out;
}

Json ComponentType::Write(const Component& c, SaveContext& ctx) const {
    Json out = Json::object();
    for (const auto& [field, getter] : getters) out[field] = getter(c, ctx);
    return out;
}

}  // namespace engine
