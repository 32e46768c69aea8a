#include <gtest/gtest.h>

#include <algorithm>

#include "LevelScene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "framework/Constants.h"
#include "presentation/PaletteManager.h"

using Velmo::Settings::Constants;
using Velmo::Tech::Palette;
using Velmo::Tech::PaletteManager;

namespace {

// A palette that paints the platforms and the fog; `shade` tells them apart.
std::shared_ptr<Palette> Coloured(float shade) {
    auto p = std::make_shared<Palette>();
    p->colorConfigs = {{"Platform", {shade, 0.5f, 1.0f - shade, 1.0f}}};
    p->fogColor = {shade, shade, 0.25f, 1.0f};
    return p;
}

glm::vec4 PlatformColour() { return engine::Materials::Get("Platform")->GetColor("_Color", glm::vec4(-1.0f)); }

struct PaletteSetup {
    std::vector<std::shared_ptr<const Palette>> rotation;
    std::shared_ptr<const Palette> overridePalette;
};

struct PaletteManagerTest : ::testing::Test {
    GameWorld w;
    engine::SettingsStore& store = engine::SettingsStore::Get();

    // A level scene whose palette manager has the given rotation, loaded once.
    GameController* Load(PaletteSetup setup) {
        LevelSceneConfig cfg;
        cfg.levels = Catalogue(8);
        cfg.constant = ShippedGameConstant();
        cfg.withPaletteManager = false;
        w.rt->SetBuildList({"level"});
        w.rt->SetSceneFactory([cfg, setup](engine::Runtime& rt, int) {
            auto* pm = rt.CreateObject("PaletteManager")->AddComponent<PaletteManager>();
            pm->palettesToLoop = setup.rotation;
            pm->overridePalette = setup.overridePalette;
            InstallLevelSceneObjects(rt, cfg);
        });
        Reload();
        return GameController::Instance();
    }
    void Reload() {
        w.rt->LoadScene(0);
        w.rt->Frame(0.1f);
    }
    // Wins the level in hand: the counter moves on, then the scene reloads.
    void WinAndNext(GameController* gc) {
        gc->LevelComplete(true);
        Reload();
    }
    int Errors(const std::string& about) const {
        auto e = w.Messages(engine::LogLevel::Error);
        return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const std::string& m) {
            return m.find(about) != std::string::npos;
        }));
    }
};

}  // namespace

TEST_F(PaletteManagerTest, RotationAdvancesEveryFiveLevelsFromAFreshStoreAndWraps) {
    const std::vector<std::shared_ptr<const Palette>> rotation = {Coloured(0.1f), Coloured(0.5f), Coloured(0.9f)};
    GameController* gc = Load({rotation, nullptr});
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->CurrentLevelNumber(), 1);
    // The palette of each level as the player reaches it by winning the one before.
    const int expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0};
    for (int level = 1; level <= 17; ++level) {
        if (level > 1) WinAndNext(gc);
        ASSERT_EQ(gc->CurrentLevelNumber(), level);
        auto* pm = PaletteManager::Instance();
        const int want = expected[level - 1];
        EXPECT_EQ(pm->currentPaletteIndex, want) << "level " << level;
        EXPECT_EQ(pm->paletteObject, rotation[want]) << "level " << level;
        EXPECT_EQ(store.GetInt(Constants::KEY_PALETTE_INDEX, -1), want) << "level " << level;
        // The palette in force is the one on screen.
        EXPECT_EQ(PlatformColour(), rotation[want]->colorConfigs[0].Color) << "level " << level;
        EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec3(rotation[want]->fogColor)) << "level " << level;
        const int lastChange = level >= 16 ? 16 : level >= 11 ? 11 : level >= 6 ? 6 : 1;
        EXPECT_EQ(store.GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 1), lastChange) << "level " << level;
        if (level == 6 || level == 11) {
            // Playing the level again does not move the palette on.
            Reload();
            EXPECT_EQ(PaletteManager::Instance()->currentPaletteIndex, want) << "retry of level " << level;
            EXPECT_EQ(store.GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 1), level);
        }
    }
    EXPECT_EQ(Errors("alette"), 0);
}

TEST_F(PaletteManagerTest, AStoredPaletteIsKeptAcrossARestart) {
    // A player who reached level 11 and starts the game again: the first load
    // holds no level yet, so the stored palette stays in force.
    store.SetInt(Constants::KEY_CURRENT_LEVEL_NULBER, 11);
    store.SetInt(Constants::KEY_PALETTE_INDEX, 2);
    store.SetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 11);
    const std::vector<std::shared_ptr<const Palette>> rotation = {Coloured(0.1f), Coloured(0.5f), Coloured(0.9f)};
    GameController* gc = Load({rotation, nullptr});
    EXPECT_EQ(gc->CurrentLevelNumber(), 11);
    EXPECT_EQ(PaletteManager::Instance()->paletteObject, rotation[2]);
    EXPECT_EQ(PlatformColour(), rotation[2]->colorConfigs[0].Color);

    // A rotation shortened since: the stored index falls back to the first palette.
    store.SetInt(Constants::KEY_PALETTE_INDEX, 7);
    Load({{rotation[0], rotation[1]}, nullptr});
    EXPECT_EQ(PaletteManager::Instance()->paletteObject, rotation[0]);
    EXPECT_EQ(store.GetInt(Constants::KEY_PALETTE_INDEX, -1), 0);
}

TEST_F(PaletteManagerTest, TheOverridePaletteIsUsedAtEveryLevelAndTheStoreIsLeftAlone) {
    struct Case {
        const char* name;
        bool freshStore;
    } cases[] = {{"fresh store", true}, {"store with a palette", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        if (!c.freshStore) {
            store.SetInt(Constants::KEY_PALETTE_INDEX, 1);
            store.SetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER, 3);
        }
        store.Save();
        auto override = Coloured(0.7f);
        GameController* gc = Load({{Coloured(0.1f), Coloured(0.5f)}, override});
        // Far past the point where the rotation would move.
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(PaletteManager::Instance()->paletteObject, override) << "level " << gc->CurrentLevelNumber();
            EXPECT_EQ(PlatformColour(), override->colorConfigs[0].Color);
            WinAndNext(gc);
        }
        if (c.freshStore) {
            EXPECT_FALSE(store.HasKey(Constants::KEY_PALETTE_INDEX));
            EXPECT_FALSE(store.HasKey(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER));
        } else {
            EXPECT_EQ(store.GetInt(Constants::KEY_PALETTE_INDEX), 1);
            EXPECT_EQ(store.GetInt(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER), 3);
        }
        // Also on disk.
        engine::SettingsStore reread;
        reread.Open(store.file());
        EXPECT_EQ(reread.HasKey(Constants::KEY_PALETTE_INDEX), !c.freshStore);
    }
}

TEST_F(PaletteManagerTest, AnEmptyRotationIsReportedOnceAndTheLookStays) {
    // The look left by an earlier palette.
    auto before = Coloured(0.3f);
    engine::Materials::Get("Platform")->SetColor("_Color", before->colorConfigs[0].Color);
    engine::RenderSettings::fogColor = glm::vec3(before->fogColor);

    GameController* gc = Load({{}, nullptr});
    for (int i = 0; i < 6; ++i) WinAndNext(gc);  // on to level 7, past a palette step
    EXPECT_EQ(Errors("no palettes to loop"), 1);
    EXPECT_EQ(PlatformColour(), before->colorConfigs[0].Color);
    EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec3(before->fogColor));
    auto* pm = PaletteManager::Instance();
    EXPECT_EQ(pm->paletteObject, nullptr);
    EXPECT_EQ(pm->ParticleTemplateFromPalette(Particles::Confetti), nullptr);
    // The player's palette progress is not touched either.
    EXPECT_FALSE(store.HasKey(Constants::KEY_PALETTE_INDEX));
    EXPECT_FALSE(store.HasKey(Constants::KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER));
    // The level itself is built as usual.
    EXPECT_NE(w.rt->Find("LEVEL"), nullptr);
}

TEST_F(PaletteManagerTest, ALabelWithoutASettingsRowIsReportedOnceAndChangesNothing) {
    auto palette = Coloured(0.6f);
    palette->colorConfigs.push_back({"NoSuchSlot", {1, 0, 0, 1}});
    palette->textureConfigs.push_back({"NoSuchTexture", {}});
    GameController* gc = Load({{palette}, nullptr});
    WinAndNext(gc);
    Reload();
    EXPECT_EQ(Errors("\"NoSuchSlot\""), 1);
    EXPECT_EQ(Errors("\"NoSuchTexture\""), 1);
    // Not written anywhere: not even into a material of that name.
    EXPECT_FALSE(engine::Materials::Get("NoSuchSlot")->HasColor("_Color"));
    // The slots that have a row still change.
    EXPECT_EQ(PlatformColour(), palette->colorConfigs[0].Color);
    EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec3(palette->fogColor));
}

TEST_F(PaletteManagerTest, EffectTemplatesComeFromThePaletteInForce) {
    auto first = engine::Assets::LoadTemplate("Effect_Confetti");
    auto later = engine::Assets::LoadTemplate("Effect_Confetti_Dusk");
    auto tap = engine::Assets::LoadTemplate("Effect_TapLocation");
    auto a = Coloured(0.2f);
    a->particleTemplateConfigs = {{Particles::Confetti, first}, {Particles::TapLocation, tap}, {Particles::Confetti, later}};
    auto b = Coloured(0.8f);
    GameController* gc = Load({{a, b}, nullptr});
    auto* pm = PaletteManager::Instance();
    // A later row with the same effect replaces the earlier one.
    EXPECT_EQ(pm->ParticleTemplateFromPalette(Particles::Confetti), later);
    EXPECT_EQ(pm->ParticleTemplateFromPalette(Particles::TapLocation), tap);
    EXPECT_EQ(pm->ParticleTemplateFromPalette(Particles::Slice), nullptr);
    // Under the next palette, which lists no effects, there are none.
    for (int i = 0; i < 5; ++i) WinAndNext(gc);
    pm = PaletteManager::Instance();
    ASSERT_EQ(pm->paletteObject, b);
    EXPECT_EQ(pm->ParticleTemplateFromPalette(Particles::Confetti), nullptr);
}
