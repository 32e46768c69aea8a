#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
    auto it = names_.find(std::type_index(typeid(c)));
    return it != names_.end() ? it->second : SimpleTypeName(typeid(c));
}

}  // namespace engine
