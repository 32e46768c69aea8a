/*
 * Checks how palette data, read from JSON files or built in code, ends up in materials, fog and
 * the main camera's background. The fixture tests write small asset files, load a palette through
 * a manager's override and call Init, then look at the materials by name and at the global fog
 * colour. Errors are judged by the messages the world collected, so a test can require one report
 * or none. The last test reads the game's own assets and cross-checks palettes, settings rows,
 * templates and scenes against each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "GameWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "presentation/PaletteManager.h"
#include "presentation/PaletteUtil.h"

using Velmo::Tech::Palette;
using Velmo::Tech::PaletteManager;
using Velmo::Tech::PaletteSettings;
using Velmo::Tech::PaletteUtil;

namespace {

// A data folder of its own: settings, a palette and a texture as files.
struct PaletteFilesTest : ::testing::Test {
    // The world is a member, so its folder exists before SetUp points the asset root into it.
    // Files must be written before the load that reads them.
    GameWorld w;
    void SetUp() override { engine::Assets::SetRoot(w.dir.path() / "assets"); }

    // Names are relative to the asset root set in SetUp, which is why the "assets/" prefix is
    // added here.
    void WriteAsset(const std::string& name, const std::string& text) { w.dir.Write("assets/" + name, text); }
    void WriteTexture() {
        // One pixel wide and two high: a white row, then a half-grey one. The differing rows let a
        // test tell which row a byte came from.
        WriteAsset("palettes/textures/Stripe.json",
                   R"({"width": 1, "height": 2, "palette": {"a": [1, 1, 1, 1], "b": [0.5, 0.5, 0.5, 1]}, "rows": ["a", "b"]})");
    }
    // Setting the override avoids the need for a rotation. Init is left to the caller, so a test
    // decides when the palette takes effect.
    PaletteManager* Manager(const std::string& palette) {
        auto* pm = w.rt->CreateObject("PaletteManager")->AddComponent<PaletteManager>();
        pm->overridePalette = engine::Assets::Load<Palette>(palette);
        return pm;
    }
    // Counts messages that contain the text, not occurrences of it: a message naming it twice
    // still counts once.
    int Errors(const std::string& about) const {
        auto e = w.Messages(engine::LogLevel::Error);
        return static_cast<int>(
            std::count_if(e.begin(), e.end(), [&](const std::string& m) { return m.find(about) != std::string::npos; }));
    }
};

}  // namespace

TEST_F(PaletteFilesTest, ATextureRowBeatsAColourRowOfTheSameLabel) {
    // "Coat" stands in both lists; its texture row is the one in force.
    WriteAsset("resources/Velmo/Palettes/Settings.json", R"({
        "colorConfig": [{"Label": "Coat", "Material": "PaletteTest_CoatColour", "ShaderFieldName": "_Color"},
                        {"Label": "Trim", "Material": "PaletteTest_Trim", "ShaderFieldName": "_Color"}],
        "textureConfig": [{"Label": "Coat", "Material": "PaletteTest_CoatTexture", "ShaderFieldName": "_MainTex"}]})");
    // The texture file must be there before the manager is made, because the palette refers to it
    // by path.
    WriteTexture();
    WriteAsset("palettes/Test.json", R"({
        "colorConfigs": [{"Label": "Coat", "Color": [1, 0, 0, 1]}, {"Label": "Trim", "Color": [0, 1, 0, 1]}],
        "textureConfigs": [{"Label": "Coat", "Texture": "palettes/textures/Stripe.json"}],
        "fogColor": [0.2, 0.3, 0.4, 1]})");
    // Each settings row names a different material, so the checks below can tell which row a value
    // was written through.
    Manager("palettes/Test.json")->Init();

    auto colourMat = engine::Materials::Get("PaletteTest_CoatColour");
    auto textureMat = engine::Materials::Get("PaletteTest_CoatTexture");
    auto texture = textureMat->GetTexture("_MainTex");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->height, 2);
    // Four bytes a pixel and one pixel a row put the second row's red at index 4; 0.5 of 255 is
    // 127.5, which is stored as 128.
    EXPECT_EQ(texture->rgba[4], 128);  // the second row's grey
    // The colour row of "Coat" goes where the texture row points, too.
    EXPECT_EQ(textureMat->GetColor("_MainTex", glm::vec4(-1)), glm::vec4(1, 0, 0, 1));
    // The losing row's material must stay untouched, or the label would paint two places at once.
    EXPECT_FALSE(colourMat->HasColor("_Color"));
    EXPECT_EQ(colourMat->GetTexture("_MainTex"), nullptr);
    // A plain colour slot beside it is unaffected by the clash.
    EXPECT_EQ(engine::Materials::Get("PaletteTest_Trim")->GetColor("_Color", glm::vec4(-1)), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}

TEST_F(PaletteFilesTest, ANullTextureTakesTheSlotsTextureAway) {
    WriteAsset("resources/Velmo/Palettes/Settings.json", R"({"colorConfig": [],
        "textureConfig": [{"Label": "Face", "Material": "PaletteTest_Face", "ShaderFieldName": "_MainTex"}]})");
    WriteTexture();
    WriteAsset("palettes/With.json", R"({"textureConfigs": [{"Label": "Face", "Texture": "palettes/textures/Stripe.json"}]})");
    WriteAsset("palettes/Without.json", R"({"textureConfigs": [{"Label": "Face", "Texture": null}]})");
    // The texture is put in place first, because taking it away can only be seen on a slot that
    // had one.
    Manager("palettes/With.json")->Init();
    EXPECT_NE(engine::Materials::Get("PaletteTest_Face")->GetTexture("_MainTex"), nullptr);
    // A second manager applies the other palette to the same named material, as happens when one
    // palette follows another. A null texture is therefore an instruction to clear, not a row to
    // skip.
    Manager("palettes/Without.json")->Init();
    EXPECT_EQ(engine::Materials::Get("PaletteTest_Face")->GetTexture("_MainTex"), nullptr);
}

TEST_F(PaletteFilesTest, MissingSettingsAreReportedOnceAndNoMaterialChanges) {
    WriteAsset("palettes/Test.json", R"({"colorConfigs": [{"Label": "PaletteTest_Lost", "Color": [1, 0, 0, 1]}],
        "fogColor": [0.6, 0.5, 0.4, 1]})");
    // Two scene loads, each with its own manager.
    for (int i = 0; i < 2; ++i) Manager("palettes/Test.json")->Init();
    EXPECT_EQ(Errors("Settings.json"), 1);
    // The total is checked as well as the count by name, so the label that cannot be resolved must
    // not add a second message of its own.
    EXPECT_EQ(static_cast<int>(w.Messages(engine::LogLevel::Error).size()), 1);
    EXPECT_FALSE(engine::Materials::Get("PaletteTest_Lost")->HasColor("_Color"));
    // The fog does not depend on the settings.
    EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec3(0.6f, 0.5f, 0.4f));
}

TEST_F(PaletteFilesTest, ASettingsRowWithoutAMaterialIsAnErrorNamingTheField) {
    WriteAsset("resources/Velmo/Palettes/Settings.json",
               R"({"colorConfig": [{"Label": "Coat", "Material": "", "ShaderFieldName": "_Color"}], "textureConfig": []})");
    auto settings = PaletteSettings::Load();
    // One row with an empty material is enough for the whole settings object to count as missing.
    EXPECT_TRUE(settings->missing());
    // The message has to give the list, the row's index and the field, so that whoever edits the
    // file can find the bad entry.
    ASSERT_EQ(Errors("colorConfig[0].Material"), 1) << ::testing::PrintToString(w.Messages(engine::LogLevel::Error));
}

TEST(PaletteUtilTest, TheMainCameraBackgroundFollowsTheFog) {
    GameWorld w;
    auto* camera = w.rt->CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->gameObject().SetTag("MainCamera");
    Palette palette;
    palette.fogColor = {0.3f, 0.6f, 0.9f, 1.0f};
    // Called directly, without a manager: the background and fog need no settings, so null is
    // passed for them.
    PaletteUtil::ApplyPallete(nullptr, &palette);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.3f, 0.6f, 0.9f, 1.0f));
    // An alpha of zero in the top colour means that there is no gradient; a palette that sets no
    // sky must leave it so.
    EXPECT_EQ(camera->backgroundTopColor.a, 0.0f) << "no sky: a plain background";
    palette.skyTopColor = {0.5f, 0.7f, 1.0f, 1.0f};
    PaletteUtil::ApplyPallete(nullptr, &palette);
    EXPECT_EQ(camera->backgroundTopColor, glm::vec4(0.5f, 0.7f, 1.0f, 1.0f)) << "the sky fades to the fog from this";
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.3f, 0.6f, 0.9f, 1.0f));
    // No palette: nothing moves.
    PaletteUtil::ApplyPallete(nullptr, nullptr);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0.3f, 0.6f, 0.9f, 1.0f));
    EXPECT_EQ(camera->backgroundTopColor, glm::vec4(0.5f, 0.7f, 1.0f, 1.0f));
}

// The shipped look: every palette writes the same slots, each of them has a
// row, and each palette brings its own confetti and tap effects.
TEST(PaletteDataTest, ShippedPalettesCoverEverySlotAndBringTheirEffects) {
    GameWorld w;
    auto settings = PaletteSettings::Load();
    // An assertion and not an expectation, since everything below is compared with these rows.
    ASSERT_FALSE(settings->missing());
    std::set<std::string> rows;
    for (const auto& r : settings->colorConfig) rows.insert(r.Label);
    for (const auto& r : settings->textureConfig) rows.insert(r.Label);

    std::set<std::string> firstLabels;
    // glm::vec3 has no ordering of its own, so the set compares x, then y, then z. The comparison
    // is exact: two colours merge only if all three components are equal.
    std::set<glm::vec3, bool (*)(const glm::vec3&, const glm::vec3&)> fogs(
        [](const glm::vec3& a, const glm::vec3& b) { return std::lexicographical_compare(&a.x, &a.x + 3, &b.x, &b.x + 3); });
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Root() / "palettes")) {
        // Only palette files directly in the folder are read; the textures subfolder has no .json
        // extension and is passed over.
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto palette = engine::Assets::Load<Palette>("palettes/" + name + ".json");
        std::set<std::string> labels;
        for (const auto& r : palette->colorConfigs) labels.insert(r.Label);
        for (const auto& r : palette->textureConfigs) labels.insert(r.Label);
        for (const auto& l : labels) EXPECT_TRUE(rows.count(l)) << l;
        // Directory order is not specified, so any palette may become the reference. That does not
        // matter, because all the others must have the same set of labels.
        if (count == 0) firstLabels = labels;
        EXPECT_EQ(labels, firstLabels) << "a slot one palette leaves out keeps the previous palette's value";
        for (const char* effect : {"Confetti", "TapLocation"}) {
            Particles p{};
            ASSERT_TRUE(engine::EnumFromName(effect, p));
            auto it = std::find_if(palette->particleTemplateConfigs.begin(), palette->particleTemplateConfigs.end(),
                                   [&](const auto& r) { return r.Label == p; });
            ASSERT_NE(it, palette->particleTemplateConfigs.end()) << effect;
            ASSERT_NE(it->ParticleTemplate, nullptr);
            // The effect's name joins its kind and the palette's file name: a file Dusk.json needs
            // Effect_Confetti_Dusk and Effect_TapLocation_Dusk. A template borrowed from another
            // palette fails here.
            EXPECT_EQ(it->ParticleTemplate->name(), std::string("Effect_") + effect + "_" + name);
        }
        fogs.insert(glm::vec3(palette->fogColor));
        // A sky that fades from its own top colour, light enough for the dark
        // interface text at the top of the screen.
        EXPECT_EQ(palette->skyTopColor.a, 1.0f);
        EXPECT_NE(glm::vec3(palette->skyTopColor), glm::vec3(palette->fogColor));
        // A weighted brightness in which green counts most. A top colour of 0.5, 0.7, 1.0 gives
        // 0.15 + 0.413 + 0.11 = 0.673 and passes.
        EXPECT_GT(palette->skyTopColor.r * 0.3f + palette->skyTopColor.g * 0.59f + palette->skyTopColor.b * 0.11f, 0.55f);
        ++count;
    }
    // Without a minimum, an empty folder would pass, since none of the checks in the loop would
    // run.
    EXPECT_GE(count, 5);
    EXPECT_EQ(static_cast<int>(fogs.size()), count) << "every palette has a sky of its own";
    // Every material the game's templates and scenes draw with is a palette slot.
    std::set<std::string> materials;
    // Held in a std::function because the lambda calls itself. It walks objects and arrays to any
    // depth and stops at plain values.
    std::function<void(const engine::Json&)> collect = [&](const engine::Json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const bool named = it.key() == "material" || it.key() == "m_Material" || it.key() == "m_DeadMaterial" ||
                                   it.key() == "lineMaterial";
                // Only string values are taken as material names; the value is searched further in
                // either case, so a material key holding an object does not hide names inside it.
                if (named && it.value().is_string()) materials.insert(it.value().get<std::string>());
                collect(it.value());
            }
        } else if (j.is_array()) {
            for (const auto& v : j) collect(v);
        }
    };
    for (const char* folder : {"templates", "scenes"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Assets::Root() / folder))
            if (entry.path().extension() == ".json") collect(engine::Assets::ParseFile(entry.path()));
    // Guards the final check: if the key names above no longer matched the files, the set would be
    // empty and that check would pass without testing anything.
    EXPECT_GE(materials.size(), 10u);
    // The colours the palettes write, by material: the renderer draws with "_Color".
    std::set<std::string> coloured;
    // A row counts only if the palettes write its label and it targets "_Color"; a row nobody uses
    // gives its material no colour. The first palette's labels stand for all, as they were found
    // equal above.
    for (const auto& r : settings->colorConfig)
        if (firstLabels.count(r.Label) && r.ShaderFieldName == "_Color") coloured.insert(r.Material);
    // A scene that shows no palette colours its own materials (settings.render.materials).
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Assets::Root() / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const engine::Json scene = engine::Assets::ParseFile(entry.path());
        // A scene without render settings adds nothing, and one that has them but lists no
        // materials gives an empty object, so the loop below does not run.
        if (!scene.contains("settings") || !scene["settings"].contains("render")) continue;
        const engine::Json own = scene["settings"]["render"].value("materials", engine::Json::object());
        for (auto it = own.begin(); it != own.end(); ++it) coloured.insert(it.key());
    }
    // An expectation for each name, so one run lists every uncovered material instead of stopping
    // at the first.
    for (const auto& m : materials) EXPECT_TRUE(coloured.count(m)) << "material \"" << m << "\" has no palette colour";
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}
