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

    // Assets a SaveContext kept by slot (values made in code, with no name in
    // data), so that "@asset:N" reads back the very same value.
    void SetKeptAssets(const std::vector<std::shared_ptr<const void>>* kept) { kept_ = kept; }
    // The kept asset a text names, or null when it names none.
    std::shared_ptr<const void> KeptAsset(std::string_view text) const;

private:
    std::string file_;
    std::vector<std::string> path_;
    Resolver resolver_;
    std::vector<std::function<void()>> deferred_;
    const std::vector<std::shared_ptr<const void>>* kept_ = nullptr;
};

// Where values being written go: the counterpart of LoadContext for the
// writers below. A reference to a scene object is written as the object's
// handle ("@12:3"), which a LoadContext resolver turns back into an object
// (ObjectFromKey), so a live copy can point each reference at the copy's own
// object or keep the original one. An asset that has no name in data is kept
// here by slot ("@asset:N").
class SaveContext {
public:
    static std::string ObjectKey(const GameObject& object);
    // The live object an ObjectKey names, or null (not a key, or gone).
    static GameObject* ObjectFromKey(std::string_view key);
    static bool IsObjectKey(std::string_view text) { return !text.empty() && text.front() == '@'; }

    std::string KeepAsset(std::shared_ptr<const void> asset);
    const std::vector<std::shared_ptr<const void>>& keptAssets() const { return kept_; }

private:
    std::vector<std::shared_ptr<const void>> kept_;
};

// "[i]", a list index in a field path. Built piece by piece: GCC 12 at -O2
// reports a false -Wrestrict for "[" + std::to_string(i) + "]".
inline std::string IndexPart(size_t i) {
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}

// The field table of a struct or component S, built from S::Reflect: a
// setter and a getter for each field, the getter writing what the setter reads.
template <class S>
class FieldSet {
public:
    using Setter = std::function<void(S&, const Json&, LoadContext&)>;
    using Getter = std::function<Json(const S&, SaveContext&)>;

    template <class M, class C>
        requires std::is_base_of_v<C, S>
    FieldSet& operator()(const char* name, M C::*member);
    // A field whose value, as read from data, must pass `valid`; a value that
    // does not fails the read with `rule`, naming the file and the field.
    template <class M, class C, class Valid>
        requires std::is_base_of_v<C, S> && std::is_invocable_r_v<bool, Valid, const M&>
    FieldSet& operator()(const char* name, M C::*member, Valid valid, const char* rule);

    const Setter* Find(std::string_view name) const {
        auto it = setters_.find(std::string(name));
        return it == setters_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Setter>& all() const { return setters_; }
    const Getter* FindGetter(std::string_view name) const {
        auto it = getters_.find(std::string(name));
        return it == getters_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Getter>& getters() const { return getters_; }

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
    std::map<std::string, Getter> getters_;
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
    // An object key may pick the n-th component of the type ("@12:3#1").
    size_t nth = 0;
    if (SaveContext::IsObjectKey(path)) {
        if (auto hash = path.find('#'); hash != std::string::npos) {
            const std::string rank = path.substr(hash + 1);
            if (rank.empty() || rank.size() > 4 || rank.find_first_not_of("0123456789") != std::string::npos)
                c.Fail("expected the rank of a component after '#'");
            nth = static_cast<size_t>(std::stoi(rank));
            path.resize(hash);
        }
    }
    std::string field = c.FieldPath();
    LoadContext* ctx = &c;
    c.Defer([&out, path, nth, field, ctx] {
        GameObject* o = ctx->Resolve(path);
        if (!o) throw DataError(ctx->file(), field, "no object at path \"" + path + "\"");
        auto all = o->GetComponents<T>();
        if (all.size() <= nth) throw DataError(ctx->file(), field, "object \"" + path + "\" has no such component");
        out = Ref<T>(all[nth]);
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

// ---- writers: each gives the JSON its Read overload accepts
Json Write(bool v, SaveContext& c);
Json Write(int v, SaveContext& c);
Json Write(float v, SaveContext& c);
Json Write(double v, SaveContext& c);
Json Write(const std::string& v, SaveContext& c);
Json Write(const glm::vec2& v, SaveContext& c);
Json Write(const glm::vec3& v, SaveContext& c);
Json Write(const glm::vec4& v, SaveContext& c);
Json Write(const glm::quat& v, SaveContext& c);
Json Write(const ObjectRef& v, SaveContext& c);

template <class E>
    requires std::is_enum_v<E>
Json Write(E v, SaveContext&) {
    return Json(std::string(EnumName(v)));
}

template <class T>
Json Write(const std::vector<T>& v, SaveContext& c);

// A component by its object's key, and its rank among the object's
// components of type T when it is not the first.
template <class T>
Json Write(const Ref<T>& v, SaveContext&) {
    T* t = v.get();
    if (!t) return Json(nullptr);
    const Component* target = static_cast<const Component*>(t);
    std::string key = SaveContext::ObjectKey(target->gameObject());
    const auto all = target->gameObject().template GetComponents<T>();
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i] == t) {
            key += '#';
            key += std::to_string(i);
        }
    return Json(std::move(key));
}

template <Reflected S>
Json WriteFields(const S& v, SaveContext& c) {
    Json out = Json::object();
    for (const auto& [name, getter] : FieldSet<S>::Of().getters()) out[name] = getter(v, c);
    return out;
}

template <Reflected S>
Json Write(const S& v, SaveContext& c) {
    return WriteFields(v, c);
}

// The asset's name (see Assets::NameOf), or a kept slot for a value made in code.
template <class T>
Json Write(const std::shared_ptr<const T>& v, SaveContext& c);

template <class T>
Json Write(const std::vector<T>& v, SaveContext& c) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(Write(item, c));
    return out;
}

template <class S>
template <class M, class C>
    requires std::is_base_of_v<C, S>
FieldSet<S>& FieldSet<S>::operator()(const char* name, M C::*member) {
    M S::*m = static_cast<M S::*>(member);
    setters_[name] = [m](S& s, const Json& j, LoadContext& c) { Read(j, s.*m, c); };
    getters_[name] = [m](const S& s, SaveContext& c) -> Json { return Write(s.*m, c); };
    return *this;
}

template <class S>
template <class M, class C, class Valid>
    requires std::is_base_of_v<C, S> && std::is_invocable_r_v<bool, Valid, const M&>
FieldSet<S>& FieldSet<S>::operator()(const char* name, M C::*member, Valid valid, const char* rule) {
    (*this)(name, member);
    M S::*m = static_cast<M S::*>(member);
    const std::string why = rule;
    setters_[name] = [m, valid, why](S& s, const Json& j, LoadContext& c) {
        M value{};
        Read(j, value, c);
        if (!valid(static_cast<const M&>(value))) c.Fail(why);
        s.*m = std::move(value);
    };
    return *this;
}

}  // namespace engine
