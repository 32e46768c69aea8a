#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Assets.h: component fields that name assets are read by its template.
#include "engine/core/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Serial.h"
#include "engine/core/TypeName.h"

namespace engine {

// Component types by the name data files use: the class name without its
// namespaces (SimpleTypeName). Types are registered explicitly at start-up,
// all of them through RegisterGame.
class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    void Register() {
        const std::string name = SimpleTypeName(typeid(T));
        ComponentType t;
        t.name = name;
        t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (Reflected<T>) {
            for (auto& [field, setter] : FieldSet<T>::Of().all()) {
                auto s = setter;
                t.fields[field] = [s](Component& c, const Json& j, LoadContext& ctx) {
                    s(static_cast<T&>(c), j, ctx);
                };
            }
            for (auto& [field, getter] : FieldSet<T>::Of().getters()) {
                auto g = getter;
                t.getters[field] = [g](const Component& c, SaveContext& ctx) -> Json {
                    return g(static_cast<const T&>(c), ctx);
                };
            }
        }
        // A type may carry live state beyond its fields: `void CopyLiveState(const T&)`.
        if constexpr (requires(T& to, const T& from) { to.CopyLiveState(from); }) {
            t.copyLiveState = [](const Component& from, Component& to) {
                static_cast<T&>(to).CopyLiveState(static_cast<const T&>(from));
            };
        }
        names_[std::type_index(typeid(T))] = name;
        types_[name] = std::move(t);
    }

    const ComponentType* Find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : &it->second;
    }
    std::string NameOf(const Component& c) const;
    // The registered type of a component (its exact class), or null.
    const ComponentType* TypeOf(const Component& c) const;
    // Every registered type, by name.
    std::vector<const ComponentType*> Types() const;

private:
    std::unordered_map<std::string, ComponentType> types_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
