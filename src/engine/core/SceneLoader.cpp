/*
 * Turns scene files into live objects. Parse checks a file and caches the result; Install parses
 * each scene of the build list up front and gives the runtime a factory that calls Build when a
 * scene is loaded. Build creates the objects, then links them, then wakes them, in that order.
 * Prefetch follows the names inside a scene to load its files and templates ahead of the build.
 */
#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct ParsedScene {
    std::shared_ptr<const Json> json;
    // Stays null when the file has no settings block; Runtime::ApplySceneSettings then keeps its
    // default step.
    Json settings;
    std::vector<NodeSpec> roots;
};

std::shared_ptr<const ParsedScene> Parse(std::string_view name) {
    // Each parsed scene is stored with the JSON it came from. The slot shares ownership of that
    // JSON, so its address cannot be reused and comparing pointers is enough to notice a reload.
    static std::map<std::string, std::pair<std::shared_ptr<const Json>, std::shared_ptr<const ParsedScene>>> cache;
    auto json = Assets::LoadJson(name);
    auto& slot = cache[std::string(name)];
    // The JSON cache is cleared with Assets::ClearCache; re-parse when it was.
    if (slot.first == json && slot.second) return slot.second;
    auto scene = std::make_shared<ParsedScene>();
    scene->json = json;
    LoadContext c(Assets::DisplayName(name));
    if (!json->is_object()) c.Fail("a scene file holds an object");
    for (auto it = json->begin(); it != json->end(); ++it) {
        LoadContext::Scope s(c, it.key());
        if (it.key() == "settings") {
            if (!it.value().is_object()) c.Fail("expected an object");
            // The key is optional. 0.02 passes, while 0.0005 and 0.2 are refused.
            if (auto step = it.value().find("fixedStep"); step != it.value().end()) {
                LoadContext::Scope f(c, "fixedStep");
                // From a thousandth of a second to a tenth: a step outside that
                // never runs (an infinite one) or runs the physics to a standstill.
                if (!step->is_number() || !(step->get<double>() >= 0.001 && step->get<double>() <= 0.1))
                    c.Fail("expected a number of seconds from 0.001 to 0.1");
            }
            scene->settings = it.value();
        } else if (it.key() == "objects") {
            if (!it.value().is_array()) c.Fail("expected a list of scene objects");
            for (size_t i = 0; i < it.value().size(); ++i) {
                LoadContext::Scope at(c, engine::IndexPart(i));
                scene->roots.push_back(NodeSpec::Parse(it.value()[i], c));
            }
        } else if (it.key() != "name" && it.key() != "comment") {
            // "name" and "comment" are accepted and ignored. Anything else is an error, so a
            // misspelt "object" does not quietly give an empty scene.
            c.Fail("unknown key");
        }
    }
    // Filled at the very end: a scene that throws on the way leaves the slot as it was and is
    // parsed again next time.
    slot = {json, scene};
    return scene;
}
}  // namespace

// Parses every listed scene before it touches the runtime, so an exception leaves the previous
// build list and factory in place.
void SceneLoader::Install(Runtime& rt, std::string_view buildListName) {
    auto json = Assets::LoadJson(buildListName);
    LoadContext c(Assets::DisplayName(buildListName));
    if (!json->is_object() || !json->contains("scenes")) c.Fail("a build list holds \"scenes\"");
    std::vector<std::string> scenes;
    {
        LoadContext::Scope s(c, "scenes");
        Read((*json)["scenes"], scenes, c);
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        LoadContext::Scope s(c, "scenes[" + std::to_string(i) + "]");
        try {
            // Called for its checks and to fill the cache; the result is not needed here.
            Parse(scenes[i]);
        } catch (const DataError& e) {
            c.Fail(e.what());
        }
    }
    rt.SetBuildList(scenes);
    // The name is looked up at load time in the runtime's own list, so the factory holds no
    // reference to the local one.
    rt.SetSceneFactory([](Runtime& r, int index) { Build(r, r.buildList().at(static_cast<size_t>(index))); });
}

void SceneLoader::Check(std::string_view sceneName) { Parse(sceneName); }

namespace {
// Collects the strings of a JSON value that name a data file or a template.
void NamedAssets(const Json& j, std::vector<std::string>& files, std::vector<std::string>& templates) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.empty() || s.size() > 200) return;
        // A name ending in .json is tried as it stands, any other as a template: "crate" is looked
        // up as templates/crate.json.
        const bool file = s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0;
        try {
            // With an error code, a file system error counts as no such file instead of throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(Assets::Resolve(file ? s : "templates/" + s + ".json"), ec))
                (file ? files : templates).push_back(s);
        } catch (const DataError&) {
            // Not a name inside the data folder: ordinary text.
        }
        return;
    }
    if (j.is_object() || j.is_array())
        for (const Json& v : j) NamedAssets(v, files, templates);
}
}  // namespace

// Works through a list of open JSON documents until no new names turn up. Returns how many files
// and templates were loaded, without the scene itself.
size_t SceneLoader::Prefetch(std::string_view sceneName) {
    std::shared_ptr<const ParsedScene> scene;
    try {
        scene = Parse(sceneName);
    } catch (const DataError&) {
        return 0;  // the build says what is wrong
    }
    // Ends the walk when templates name each other. Names go in before loading, so one that fails
    // is not tried again.
    std::set<std::string> seen;  // "file:..." and "template:..."
    std::vector<std::shared_ptr<const Json>> open{scene->json};
    size_t count = 0;
    while (!open.empty()) {
        const auto json = std::move(open.back());
        open.pop_back();
        std::vector<std::string> files, templates;
        NamedAssets(*json, files, templates);
        for (const std::string& f : files) {
            if (!seen.insert("file:" + f).second) continue;
            try {
                open.push_back(Assets::LoadJson(f));
                ++count;
            } catch (const DataError&) {
                // Reported by the build, where it matters.
            }
        }
        for (const std::string& t : templates) {
            if (!seen.insert("template:" + t).second) continue;
            try {
                Assets::LoadTemplate(t);
                // Opened as JSON too, so that the names inside the template are followed.
                open.push_back(Assets::LoadJson("templates/" + t + ".json"));
                ++count;
            } catch (const DataError&) {
            }
        }
    }
    return count;
}

std::vector<GameObject*> SceneLoader::Build(Runtime& rt, std::string_view sceneName) {
    auto scene = Parse(sceneName);
    rt.ApplySceneSettings(scene->settings);
    LoadContext c(Assets::DisplayName(sceneName));
    // References, not pointers: a root destroyed along the way reads as null in the loops below.
    std::vector<ObjectRef> roots;
    try {
        // In place before the fields are read (they check for it); runs once all roots exist.
        c.SetResolver([&roots](std::string_view path) -> GameObject* {
            // "Door/Frame/Lock" looks for a root called Door and then for Frame/Lock beneath it.
            // The first root with the name decides, even if a later one of the same name has the
            // rest of the path.
            const size_t slash = path.find('/');
            const std::string_view first = path.substr(0, slash);
            for (auto& r : roots) {
                GameObject* o = r.get();
                if (!o || o->name() != first) continue;
                if (slash == std::string_view::npos) return o;
                Transform* t = o->transform().Find(path.substr(slash + 1));
                return t ? &t->gameObject() : nullptr;
            }
            return nullptr;
        });
        for (size_t i = 0; i < scene->roots.size(); ++i) {
            LoadContext::Scope at(c, "objects[" + std::to_string(i) + "]");
            roots.emplace_back(scene->roots[i].Build(rt, nullptr, c));
        }
        // Waits until all roots exist, so an object can refer to one listed after it, and comes
        // before WakeTree, so Awake finds the links set.
        c.RunDeferred();
    } catch (...) {
        // Takes down the roots already finished, so a failed build does not leave half a scene,
        // then passes the error on.
        for (auto& r : roots)
            if (GameObject* o = r.get()) rt.DestroyImmediate(o);
        throw;
    }
    std::vector<GameObject*> out;
    for (auto& r : roots)
        if (GameObject* o = r.get()) {
            // Woken after the whole scene is linked. An Awake may destroy a later root, which is
            // then neither woken nor returned.
            rt.WakeTree(o);
            out.push_back(o);
        }
    return out;
}

}  // namespace engine
