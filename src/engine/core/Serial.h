#pragma once
// Reading typed values out of JSON asset files: the field tables that
// components and data structs declare, and the conversions for every field type.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SerialFwd.h"

namespace engine {

// Where a value being read came from, for error messages, and the references
// to other objects that can only be resolved once the whole tree exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string FieldPath() const;
    [[noreturn]] void Fail(const std::string& message) const;

    // Scope of one field name or list index in error messages.
    class Scope {
    public:
        Scope(LoadContext& c, std::string part) : c_(c) { c_.path_.push_back(std::move(part)); }
        ~Scope() { c_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& c_;
    };

    using Resolver = std::function<GameObject*(std::string_view path)>;
    void SetResolver(Resolver r) { resolver_ = std::move(r); }
    bool hasResolver() const { return static_cast<bool>(resolver_); }
    GameObject* Resolve(std::string_view path) const { return resolver_ ? resolver_(path) : nullptr; }
    // Runs after the tree is built, when object paths can be resolved.
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void RunDeferred();

private:
    std::string file_;
    std::vector<std::string> path_;
    Resolver resolver_;
    std::vector<std::function<void()>> deferred_;
};

// "[i]", a list index in a field path. Built piece by piece: GCC 12 at -O2
// reports a false -Wrestrict for "[" + std::to_string(i) + "]".
inline std::string IndexPart(size_t i) {
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}

// The field table of a struct or component S, built from S::Reflect.
template <class S>
class FieldSet {
public:
    using Setter = std::function<void(S&, const Json&, LoadContext&)>;

    template <class M, class C>
        requires std::is_base_of_v<C, S>
    FieldSet& operator()(const char* name, M C::*member);

    const Setter* Find(std::string_view name) const {
        auto it = setters_.find(std::string(name));
        return it == setters_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Setter>& all() const { return setters_; }

    static const FieldSet& Of() {
        static const FieldSet table = [] {
            FieldSet f;
            S::Reflect(f);
            return f;
        }();
        return table;
    }

private:
    std::map<std::string, Setter> setters_;
};

template <class S>
concept Reflected = requires(FieldSet<S>& f) { S::Reflect(f); };

// ---- value conversions
void Read(const Json& j, bool& out, LoadContext& c);
void Read(const Json& j, int& out, LoadContext& c);
void Read(const Json& j, float& out, LoadContext& c);
void Read(const Json& j, double& out, LoadContext& c);
void Read(const Json& j, std::string& out, LoadContext& c);
void Read(const Json& j, glm::vec2& out, LoadContext& c);
void Read(const Json& j, glm::vec3& out, LoadContext& c);
void Read(const Json& j, glm::vec4& out, LoadContext& c);
// A rotation is written as Euler degrees [x, y, z].
void Read(const Json& j, glm::quat& out, LoadContext& c);
// A scene object inside the same template or scene, by path ("", "Arm/Hand").
void Read(const Json& j, ObjectRef& out, LoadContext& c);

template <class E>
    requires std::is_enum_v<E>
void Read(const Json& j, E& out, LoadContext& c) {
    if (!j.is_string()) c.Fail("expected the name of a value");
    if (!EnumFromName(j.get_ref<const std::string&>(), out))
        c.Fail("unknown value \"" + j.get<std::string>() + "\"");
}

template <class T>
void Read(const Json& j, std::vector<T>& out, LoadContext& c);

// A component on a scene object of the same template or scene, by the object's path.
template <class T>
void Read(const Json& j, Ref<T>& out, LoadContext& c) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("expected the path of a scene object");
    if (!c.hasResolver()) c.Fail("object references are not allowed here");
    std::string path = j.get<std::string>();
    std::string field = c.FieldPath();
    LoadContext* ctx = &c;
    c.Defer([&out, path, field, ctx] {
        GameObject* o = ctx->Resolve(path);
        if (!o) throw DataError(ctx->file(), field, "no object at path \"" + path + "\"");
        T* t = o->GetComponent<T>();
        if (!t) throw DataError(ctx->file(), field, "object \"" + path + "\" has no such component");
        out = Ref<T>(t);
    });
}

template <Reflected S>
void ReadFields(const Json& j, S& out, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected an object");
    const auto& fields = FieldSet<S>::Of();
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope scope(c, it.key());
        const auto* setter = fields.Find(it.key());
        if (!setter) c.Fail("unknown field");
        (*setter)(out, it.value(), c);
    }
}

template <Reflected S>
void Read(const Json& j, S& out, LoadContext& c) {
    ReadFields(j, out, c);
}

// Loads the named asset of type T (see Assets::Load).
template <class T>
void Read(const Json& j, std::shared_ptr<const T>& out, LoadContext& c);

template <class T>
void Read(const Json& j, std::vector<T>& out, LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope scope(c, engine::IndexPart(i));
        Read(j[i], out[i], c);
    }
}

template <class S>
template <class M, class C>
    requires std::is_base_of_v<C, S>
FieldSet<S>& FieldSet<S>::operator()(const char* name, M C::*member) {
    M S::*m = static_cast<M S::*>(member);
    setters_[name] = [m](S& s, const Json& j, LoadContext& c) { Read(j, s.*m, c); };
    return *this;
}

}  // namespace engine
