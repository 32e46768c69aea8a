/*
 * Turns asset names into parsed JSON and templates, and holds the caches for these and for typed
 * assets. A template load goes through LoadJson, which resolves the name, reads the bytes under a
 * size limit and parses them. Bad names, unreadable files and invalid JSON are reported as
 * DataError. An entry is cached only after its load has succeeded, so a failed one is tried again
 * on the next request. The caches are keyed by names relative to the root, so changing the root
 * empties them.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/StartupTimeline.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
// Held in a function so that it is built on first use, whatever the order in which other static
// objects are initialised.
std::filesystem::path& RootPath() {
    static std::filesystem::path root = HEADWAY_ASSETS_DIR;
    return root;
}
std::map<std::string, std::shared_ptr<const Json>>& JsonCache() {
    static std::map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<const Template>>& TemplateCache() {
    static std::map<std::string, std::shared_ptr<const Template>> cache;
    return cache;
}
}  // namespace

// The type is part of the key because one file may be loaded as different types, and the erased
// pointer must be cast back to the type it was stored as.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Assets::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    return cache;
}

void Assets::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
    ClearCache();
}

const std::filesystem::path& Assets::Root() { return RootPath(); }

std::string Assets::DisplayName(std::string_view name) { return "assets/" + std::string(name); }

std::filesystem::path Assets::Resolve(std::string_view name) {
    const std::filesystem::path rel{std::string(name)};
    if (name.empty()) throw DataError("", "", "empty asset name");
    // Joining a rooted path to the root would replace the root or part of it, not extend it.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        throw DataError(std::string(name), "", "asset names must lie inside the data folder");
    // Any ".." part is refused, even in "a/../b", which would end up inside the folder.
    for (const auto& part : rel)
        if (part == "..") throw DataError(std::string(name), "", "asset names must not contain \"..\"");
    return Root() / rel;
}

std::string Assets::ReadDataFile(const std::filesystem::path& path, const std::string& shown) {
    StartupTimeline::Span span("data file reading");
    std::error_code ec;
    // The kind of file is checked before opening, because opening a FIFO can block until something
    // writes to it.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw DataError(shown, "", "cannot open the file: there is no such file");
    if (!std::filesystem::is_regular_file(status)) throw DataError(shown, "", "not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    // When the size cannot be had, this early check is skipped and the limit in the read loop
    // applies alone.
    if (!ec && size > kMaxFileBytes)
        throw DataError(shown, "", "too large (" + std::to_string(size) + " bytes; data files are at most " +
                                       std::to_string(kMaxFileBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(shown, "", "cannot open the file");
    // Read no more than the bound even if the file grows meanwhile, in
    // pieces: most files are a few kilobytes.
    std::string bytes;
    if (!ec) bytes.reserve(static_cast<size_t>(size) + 1);
    char piece[16384];
    while (in && bytes.size() <= kMaxFileBytes) {
        // Asks for up to one byte beyond the limit, which tells a file of exactly 4194304 bytes,
        // accepted, from a longer one. The loop condition keeps the subtraction from going below
        // 1.
        const size_t want = std::min(sizeof piece, static_cast<size_t>(kMaxFileBytes) + 1 - bytes.size());
        in.read(piece, static_cast<std::streamsize>(want));
        // The last read usually comes up short and sets the stream's fail state, yet the bytes it
        // did get count.
        bytes.append(piece, static_cast<size_t>(in.gcount()));
    }
    if (bytes.size() > kMaxFileBytes) throw DataError(shown, "", "too large (data files are at most " +
                                                                      std::to_string(kMaxFileBytes) + " bytes)");
    return bytes;
}

Json Assets::ParseFile(const std::filesystem::path& path) {
    // The path itself is the name shown, and the result is not cached: each call reads the file
    // again.
    const std::string bytes = ReadDataFile(path, path.string());
    try {
        StartupTimeline::Span span("data file parsing");
        return Json::parse(bytes);
    } catch (const Json::exception& e) {
        throw DataError(path.string(), "", std::string("not valid JSON: ") + e.what());
    }
}

std::shared_ptr<const Json> Assets::LoadJson(std::string_view name) {
    const std::string key(name);
    auto& cache = JsonCache();
    // A hit skips the name checks; an unsafe name never gets into the cache, since Resolve throws
    // first.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto path = Resolve(name);
    if (std::error_code ec; !std::filesystem::exists(path, ec)) throw DataError(DisplayName(name), "", "no such asset");
    const std::string bytes = ReadDataFile(path, DisplayName(name));
    std::shared_ptr<const Json> json;
    try {
        StartupTimeline::Span span("data file parsing");
        json = std::make_shared<const Json>(Json::parse(bytes));
    } catch (const Json::exception& e) {
        throw DataError(DisplayName(name), "", std::string("not valid JSON: ") + e.what());
    }
    cache[key] = json;
    return json;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view name) {
    const std::string key(name);
    auto& cache = TemplateCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string file = "templates/" + key + ".json";
    // The templates being read, outermost first: a template that holds an
    // instance of itself, directly or through others, would never finish.
    static std::vector<std::string> loading;
    // If a holds b and b holds a, the list is a, b when a is asked for again, and the message
    // shows "a -> b -> a". Templates outside the loop are left out.
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        std::string loop;
        for (auto it = std::find(loading.begin(), loading.end(), key); it != loading.end(); ++it) loop += *it + " -> ";
        throw DataError(DisplayName(file), "", "the template holds an instance of itself (" + loop + key + ")");
    }
    // Read before the name is pushed, so a failure here leaves nothing to pop.
    auto json = LoadJson(file);
    loading.push_back(key);
    // Pops the name on every way out, including a throw from the Template constructor; a name left
    // behind would make the next load of it look like a loop.
    struct Done {
        ~Done() { loading.pop_back(); }
    } done;
    auto t = std::make_shared<const Template>(key, DisplayName(file), json);
    // Stored only once built, so a nested request for the same name meets the loop check and not
    // an unfinished template.
    cache[key] = t;
    return t;
}

std::string Assets::TemplateName(const Template* asset) {
    // Matches by address, not by content: an equal template built elsewhere has no name here.
    for (const auto& [name, t] : TemplateCache())
        if (t.get() == asset) return name;
    return {};
}

// Drops only the caches' own references, so assets still held elsewhere live on, but their names
// can no longer be found from their pointers.
void Assets::ClearCache() {
    JsonCache().clear();
    TemplateCache().clear();
    Cache().clear();
}

}  // namespace engine
