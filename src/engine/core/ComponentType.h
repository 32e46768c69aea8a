#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/SerialFwd.h"

namespace engine {

class Component;

// What the loader knows of a component type: how to make one, how to set
// each of its fields from data and how to write each field back as the data
// its setter reads.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    using Setter = std::function<void(Component&, const Json&, LoadContext&)>;
    std::map<std::string, Setter> fields;
    using Getter = std::function<Json(const Component&, SaveContext&)>;
    std::map<std::string, Getter> getters;
    // State of a live component that is not in its fields (a body's
    // velocity, a mesh handed over in code), taken from `from` into a fresh
    // copy `to` once the copy is awake. Empty for types with nothing more.
    std::function<void(const Component& from, Component& to)> copyLiveState;

    // Every field, by name, as a JSON object.
    Json Write(const Component& c, SaveContext& ctx) const;
};

}  // namespace engine
