// The splash reads the game scene's data ahead: the files and templates the
// game scene's build reads are in the asset caches before it is loaded (the
// build then needs none of them on disk), and the scene built after the read
// ahead is the one built cold, object for object and field for field.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ShippedDrawScene.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Serial.h"

namespace {

// Every object of the runtime with its place, state and components' fields;
// references to objects read as the referenced object's place, and
// collision groups (numbered for the whole run) by their order of appearance.
nlohmann::json Dump(engine::Runtime& rt) {
    std::map<std::string, std::string> places;  // object key -> place
    std::vector<std::pair<std::string, engine::GameObject*>> all;
    std::function<void(engine::GameObject&, const std::string&)> walk = [&](engine::GameObject& o,
                                                                            const std::string& parent) {
        std::string place = parent + "/" + o.name();
        while (places.count(engine::SaveContext::ObjectKey(o)) == 0 &&
               std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.first == place; }))
            place += "'";
        places[engine::SaveContext::ObjectKey(o)] = place;
        all.emplace_back(place, &o);
        for (engine::Transform* child : o.transform().children()) walk(child->gameObject(), place);
    };
    for (engine::GameObject* root : rt.roots()) walk(*root, "");
    std::function<void(nlohmann::json&)> named = [&](nlohmann::json& j) {
        if (j.is_string()) {
            auto it = places.find(j.get<std::string>());
            if (it != places.end()) j = it->second;
        } else if (j.is_structured()) {
            for (auto& v : j) named(v);
        }
    };
    std::map<int, int> groups;  // run-wide collision group -> order of appearance
    nlohmann::json out = nlohmann::json::object();
    engine::SaveContext ctx;
    for (const auto& [place, o] : all) {
        nlohmann::json obj{{"active", o->activeSelf()}, {"tag", o->tag()}, {"layer", o->layer()}};
        const glm::vec3 p = o->transform().localPosition();
        obj["position"] = {p.x, p.y, p.z};
        for (const auto& c : o->components()) {
            const engine::ComponentType* type = engine::ComponentRegistry::Get().TypeOf(*c);
            if (!type) continue;
            nlohmann::json fields = type->Write(*c, ctx);
            named(fields);
            if (auto g = fields.find("collisionGroup"); g != fields.end() && g->is_number_integer() && *g != 0)
                *g = groups.emplace(g->get<int>(), static_cast<int>(groups.size()) + 1).first->second;
            obj["components"].push_back({{"type", type->name}, {"fields", fields}});
        }
        out[place] = obj;
    }
    return out;
}

struct Built {
    nlohmann::json scene;
    std::vector<std::string> errors;
};

// The shipped assets copied into `folder`, the game scene built there on
// level `level`; `between` runs after the splash-time read ahead, if any.
template <class F>
Built BuildIn(const TempDir& folder, int level, bool readAhead, F between) {
    std::filesystem::copy(HEADWAY_ASSETS_DIR, folder.path(), std::filesystem::copy_options::recursive);
    engine::Assets::SetRoot(folder.path());
    ShippedDrawScene s;
    if (readAhead) {
        EXPECT_GT(engine::SceneLoader::Prefetch("scenes/draw/game.json"), 10u);
    }
    between();
    s.Load(level);
    Built b;
    b.scene = Dump(*s.w.rt);
    b.errors = s.w.Messages(engine::LogLevel::Error);
    return b;
}

}  // namespace

TEST(SplashReadAhead, TheGameSceneBuiltAfterTheReadAheadEqualsOneBuiltColdAndNeedsNoFileOnDisk) {
    for (int level : {1, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TempDir coldDir, readDir;
        const Built cold = BuildIn(coldDir, level, false, [] {});
        // Everything the build reads is gone from disk once read ahead: the
        // level files, the game's constants, the templates.
        const Built read = BuildIn(readDir, level, true, [&] {
            for (const char* folder : {"levels", "templates", "palettes"})
                std::filesystem::remove_all(readDir / folder);
            std::filesystem::remove(readDir / "game_constant.json");
        });
        EXPECT_TRUE(cold.errors.empty()) << cold.errors.front();
        EXPECT_TRUE(read.errors.empty()) << read.errors.front();
        EXPECT_GT(cold.scene.size(), 50u) << "the scene and its level were built";
        EXPECT_EQ(read.scene, cold.scene) << nlohmann::json::diff(cold.scene, read.scene).dump().substr(0, 3000);
    }
}

TEST(SplashReadAhead, FollowsNamesThroughFilesAndTemplatesAndLeavesBrokenFilesToTheBuild) {
    TempDir dir;
    dir.Write("scenes/s.json", R"({"objects": [{"name": "A", "components": []}],
        "comment": "data/a.json names data/b.json and the Crate template",
        "extra": ["data/a.json", "data/bad.json", "Hello", "../outside.json", "/etc/passwd.json"]})");
    dir.Write("data/a.json", R"({"next": "data/b.json", "thing": "Crate"})");
    dir.Write("data/b.json", R"({"back": "data/a.json"})");
    dir.Write("data/bad.json", "{ not json");
    dir.Write("templates/Crate.json", R"({"name": "Crate", "children": [{"template": "Bolt"}]})");
    dir.Write("templates/Bolt.json", R"({"name": "Bolt"})");
    engine::Assets::SetRoot(dir.path());
    EXPECT_EQ(engine::SceneLoader::Prefetch("scenes/s.json"), 0u) << "a scene with an unknown key is left to the build";
    dir.Write("scenes/t.json", R"({"objects": [{"name": "A", "components": [], "children": []}],
        "comment": "data/a.json"})");
    EXPECT_EQ(engine::SceneLoader::Prefetch("scenes/t.json"), 4u) << "a.json, b.json, Crate and Bolt";
    for (const char* f : {"data/a.json", "data/b.json", "templates/Crate.json", "templates/Bolt.json"})
        std::filesystem::remove(dir / f);
    EXPECT_EQ(engine::Assets::LoadJson("data/b.json")->at("back"), "data/a.json");
    EXPECT_EQ(engine::Assets::LoadTemplate("Crate")->root().children.size(), 1u);
    dir.Write("scenes/u.json", R"({"objects": [], "comment": "data/bad.json"})");
    EXPECT_EQ(engine::SceneLoader::Prefetch("scenes/u.json"), 0u);
    EXPECT_THROW(engine::Assets::LoadJson("data/bad.json"), engine::DataError) << "still an error, for the build to report";
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
}
