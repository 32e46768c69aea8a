#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/SerialFwd.h"

namespace engine {

class Component;

// What the loader knows of a component type: how to make one and how to set
// each of its fields from data.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    using Setter = std::function<void(Component&, const Json&, LoadContext&)>;
    std::map<std::string, Setter> fields;
};

}  // namespace engine
