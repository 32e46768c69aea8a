#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Serial.h"

namespace engine {

class Template;

// The game's data folder. Every asset is JSON, named by its path inside the
// folder; names that leave it (absolute, or with "..") are refused. Parsed
// files and loaded assets are cached for the run.
class Assets {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file behind an asset name; throws DataError for an unsafe name.
    static std::filesystem::path Resolve(std::string_view name);
    // Parsed JSON of an asset file (cached).
    static std::shared_ptr<const Json> LoadJson(std::string_view name);
    // Parses a file given by the player (outside the data folder).
    static Json ParseFile(const std::filesystem::path& path);
    // The bytes of a data file the game reads whole (an asset, a level file, an
    // input script): a regular file of at most kMaxFileBytes. Anything else
    // (a FIFO, /dev/zero, a folder, a file too large) is a DataError naming
    // `shown`, the file as the player knows it.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024 * 1024;
    static std::string ReadDataFile(const std::filesystem::path& path, const std::string& shown);

    // A data asset of a reflected type, read field by field (cached).
    template <Reflected T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        const std::string key(name);
        auto& cache = Cache();
        auto it = cache.find({std::type_index(typeid(T)), key});
        if (it != cache.end()) return std::static_pointer_cast<const T>(it->second);
        auto json = LoadJson(name);
        auto value = std::make_shared<T>();
        LoadContext ctx(DisplayName(name));
        ReadFields(*json, *value, ctx);
        ctx.RunDeferred();
        if constexpr (requires(const T& v) { v.Validate(std::string()); }) value->Validate(DisplayName(name));
        cache[{std::type_index(typeid(T)), key}] = value;
        return value;
    }
    // An object template, by name: "templates/<name>.json".
    static std::shared_ptr<const Template> LoadTemplate(std::string_view name);

    // The name an asset was loaded by (Load, LoadTemplate), or "" for a value
    // that did not come from the data folder.
    template <class T>
    static std::string NameOf(const T* asset) {
        if (!asset) return {};
        if constexpr (std::is_same_v<T, Template>) {
            return TemplateName(asset);
        } else {
            for (const auto& [key, value] : Cache())
                if (key.first == std::type_index(typeid(T)) && value.get() == static_cast<const void*>(asset))
                    return key.second;
            return {};
        }
    }

    static void ClearCache();
    // The name as shown in messages ("assets/levels/draw/level01.json").
    static std::string DisplayName(std::string_view name);

private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Cache();
    static std::string TemplateName(const Template* asset);
};

template <class T>
void Read(const Json& j, std::shared_ptr<const T>& out, LoadContext& c) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("expected an asset name");
    const std::string name = j.get<std::string>();
    if (auto kept = c.KeptAsset(name)) {
        out = std::static_pointer_cast<const T>(kept);
        return;
    }
    try {
        if constexpr (std::is_same_v<T, Template>)
            out = Assets::LoadTemplate(name);
        else
            out = Assets::Load<T>(name);
    } catch (const DataError& e) {
        // Keep the inner file's message, and say who asked for it.
        c.Fail(std::string(e.what()));
    }
}

template <class T>
Json Write(const std::shared_ptr<const T>& v, SaveContext& c) {
    if (!v) return Json(nullptr);
    std::string name = Assets::NameOf(v.get());
    if (name.empty()) name = c.KeepAsset(v);
    return Json(std::move(name));
}

}  // namespace engine
