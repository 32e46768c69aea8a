#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <typeindex>
#include <unordered_map>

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
        }
        names_[std::type_index(typeid(T))] = name;
        types_[name] = std::move(t);
    }

    const ComponentType* Find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : &it->second;
    }
    std::string NameOf(const Component& c) const;

private:
    std::unordered_map<std::string, ComponentType> types_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
