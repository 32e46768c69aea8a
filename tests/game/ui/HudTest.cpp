// The heads-up widgets of the draw game scene: the level number, the zoning
// bar with its world badges, the coin count and the level progress bar.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ShippedDrawScene.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRaycaster.h"
#include "engine/gui/UiText.h"
#include "levels/GameController.h"
#include "ui/CurrentLevelNumber.h"
#include "ui/LevelProgressBar.h"
#include "ui/ProgressBarWidget.h"
#include "ui/ZoningBar.h"

namespace {

struct HudTest : ::testing::Test, ShippedDrawScene {
    ZoningBar* zoning() const { return Get<ZoningBar>("Canvas/Hud/ZoningBar"); }
    float fill() const { return Get<engine::UiImage>("Canvas/Hud/ZoningBar/Track/Fill")->fillAmount(); }
    std::string text(const std::string& path) const { return Get<engine::UiText>(path)->text(); }
    glm::vec4 colour(const std::string& path) const { return Get<engine::UiImage>(path)->color; }
};

struct ZoningCase {
    int level;
    const char* left;
    const char* right;
    float startFill;
    float endFill;
    int leftBadge;   // index into the bar's badge list
    int rightBadge;
};
void PrintTo(const ZoningCase& c, std::ostream* os) { *os << "level " << c.level; }

class ZoningBarLevels : public HudTest, public ::testing::WithParamInterface<ZoningCase> {};

TEST_P(ZoningBarLevels, LabelsTheWorldsAndFillsFromThisLevelsStartToItsEnd) {
    const ZoningCase c = GetParam();
    Load(c.level);  // the first load of the run: the manager held 0 until it read the store
    ZoningBar* bar = zoning();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isActiveAndEnabled());
    EXPECT_EQ(text("Canvas/Hud/LevelNumber"), "LEVEL " + std::to_string(c.level));
    EXPECT_EQ(text("Canvas/Hud/ZoningBar/LeftWorld"), c.left);
    EXPECT_EQ(text("Canvas/Hud/ZoningBar/RightWorld"), c.right);
    ASSERT_EQ(bar->m_WorldSprites.size(), 4u);
    EXPECT_EQ(colour("Canvas/Hud/ZoningBar/LeftBadge"), bar->m_WorldSprites[c.leftBadge].color);
    EXPECT_EQ(colour("Canvas/Hud/ZoningBar/RightBadge"), bar->m_WorldSprites[c.rightBadge].color);
    EXPECT_FLOAT_EQ(fill(), c.startFill);

    Frames(44);  // 0.9 s after the bar was shown: still waiting
    EXPECT_FLOAT_EQ(fill(), c.startFill);
    Frames(10);  // 1.1 s: filling at half the bar a second
    EXPECT_GT(fill(), c.startFill);
    EXPECT_LE(fill(), c.startFill + 0.5f * 0.12f + 1e-4f);
    Frames(45);  // 2 s: there
    EXPECT_NEAR(fill(), c.endFill, 1e-5f);
    EXPECT_NEAR(bar->m_TargetFillAmount, c.endFill, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(, ZoningBarLevels,
                         ::testing::Values(ZoningCase{1, "WORLD 1", "WORLD 2", 0.0f, 0.1f, 0, 1},
                                           ZoningCase{7, "WORLD 1", "WORLD 2", 0.6f, 0.7f, 0, 1},
                                           ZoningCase{10, "WORLD 1", "WORLD 2", 0.9f, 1.0f, 0, 1},
                                           ZoningCase{11, "WORLD 2", "WORLD 3", 0.0f, 0.1f, 1, 2},
                                           ZoningCase{20, "WORLD 2", "WORLD 3", 0.9f, 1.0f, 1, 2},
                                           // four badges: world 5 wears the first again
                                           ZoningCase{31, "WORLD 4", "WORLD 5", 0.0f, 0.1f, 3, 0}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ZoningBarBadges, TheBadgesAreUsedInTurn) {
    ZoningBar bar;
    EXPECT_EQ(bar.BadgeOf(1), nullptr);  // no badges: the badge images stay as they are
    bar.m_WorldSprites = {{{1, 0, 0, 1}, ""}, {{0, 1, 0, 1}, ""}, {{0, 0, 1, 1}, ""}};
    EXPECT_EQ(bar.BadgeOf(1), &bar.m_WorldSprites[0]);
    EXPECT_EQ(bar.BadgeOf(3), &bar.m_WorldSprites[2]);
    EXPECT_EQ(bar.BadgeOf(4), &bar.m_WorldSprites[0]);
    EXPECT_EQ(bar.BadgeOf(8), &bar.m_WorldSprites[1]);
}

TEST_F(HudTest, TheLevelNumberIsWrittenOnceIntoEveryMarkOfTheLabel) {
    Load(7);
    EXPECT_EQ(text("Canvas/Hud/LevelNumber"), "LEVEL 7");
    // A label of its own with two marks, made after the load.
    engine::GameObject* own = w.rt->CreateObject("Own", &At("Canvas")->transform());
    own->AddComponent<engine::UiText>()->SetText("#/# (#)");
    own->AddComponent<CurrentLevelNumber>();
    Frames(1);
    EXPECT_EQ(own->GetComponent<engine::UiText>()->text(), "7/7 (7)");
    // Later changes of the level number are not followed.
    GameController::Instance()->SetCurrentLevelNumber(8);
    Frames(5);
    EXPECT_EQ(own->GetComponent<engine::UiText>()->text(), "7/7 (7)");
    EXPECT_EQ(text("Canvas/Hud/LevelNumber"), "LEVEL 7");
}

TEST_F(HudTest, ALevelReplayedFromTheMapShowsItsOwnNumberAndStoredCoins) {
    // Counter 7, level 3 chosen on the map, coins won earlier.
    engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_REPLAY_LEVEL, 3);
    engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_COIN_COUNT, 4);
    Load(7);
    EXPECT_EQ(text("Canvas/Hud/LevelNumber"), "LEVEL 3");
    EXPECT_EQ(GameController::Instance()->CurrentLevelNumber(), 7);
    EXPECT_EQ(GameController::Instance()->CatalogueLevel(), 3);
    EXPECT_EQ(text("Canvas/Hud/Coins/Count"), "4");  // the coins are read back at start
}

TEST_F(HudTest, TheCoinCountFollowsChangesOnlyWhileEnabled) {
    Load(1);
    const std::string count = "Canvas/Hud/Coins/Count";
    EXPECT_EQ(text(count), "0");
    GameController* gc = GameController::Instance();
    gc->SetCoinCount(5);
    EXPECT_EQ(text(count), "5");
    At("Canvas/Hud/Coins")->SetActive(false);
    gc->SetCoinCount(9);
    At("Canvas/Hud/Coins")->SetActive(true);
    Frames(2);
    EXPECT_EQ(text(count), "5");  // the first-frame refresh happened once, long ago
    gc->SetCoinCount(12);
    EXPECT_EQ(text(count), "12");
}

TEST_F(HudTest, TheProgressBarStepsAtMostTenAFrameTowardsItsTarget) {
    Load(1);
    auto* progress = Get<LevelProgressBar>("Canvas/Hud/LevelProgress");
    ASSERT_NE(progress, nullptr);
    ProgressBarWidget* widget = progress->barWidget.get();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->value(), 0.0f);
    EXPECT_FLOAT_EQ(Get<engine::UiImage>("Canvas/Hud/LevelProgress/Bar/Fill")->fillAmount(), 0.0f);

    // Two increments within one frame add to the value shown, not to the target.
    progress->SetDenominator(10);
    progress->IncrementNumeratorBy(5);
    progress->IncrementNumeratorBy(5);
    Frames(3);
    EXPECT_FLOAT_EQ(progress->numerator, 5.0f);
    EXPECT_FLOAT_EQ(widget->value(), 50.0f);
    EXPECT_FLOAT_EQ(Get<engine::UiImage>("Canvas/Hud/LevelProgress/Bar/Fill")->fillAmount(), 0.5f);

    progress->SetDenominator(1);
    progress->SetNumerator(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(widget->value(), 50.0f);

    progress->SetDenominator(100);
    progress->SetNumerator(35);
    std::vector<float> shown;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        shown.push_back(widget->value());
    }
    EXPECT_EQ(shown, (std::vector<float>{10.5f, 20.5f, 30.5f, 35.0f}));
    progress->SetNumerator(5);
    Frames(1);
    EXPECT_FLOAT_EQ(progress->numerator, 25.0f);  // downwards by the same steps
}

// Screen rectangles (x, y, width, height) that share some area.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_F(HudTest, TheWidgetsLeaveTheInkBarAndTheButtonsClearAndTakeNoTouches) {
    Load(12);
    Frames(1);
    auto rect = [&](const std::string& path) {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::UiRect>()->screenRect() : glm::vec4(0.0f);
    };
    const std::vector<std::string> widgets{"Canvas/Hud/LevelNumber", "Canvas/Hud/ZoningBar", "Canvas/Hud/Coins",
                                           "Canvas/Hud/LevelProgress", "Canvas/SettingsPanel/Settings"};
    const std::vector<std::string> others{"Canvas/InkBar", "Canvas/Retry", "Canvas/Skip"};
    for (const auto& widget : widgets) {
        const glm::vec4 r = rect(widget);
        EXPECT_GE(r.x, 0.0f) << widget;  // on the 540x960 screen
        EXPECT_GE(r.y, 0.0f) << widget;
        EXPECT_LE(r.x + r.z, 540.0f) << widget;
        EXPECT_LE(r.y + r.w, 960.0f) << widget;
        for (const auto& other : others) EXPECT_FALSE(Overlap(r, rect(other))) << widget << " covers " << other;
        for (const auto& second : widgets) {
            if (second != widget) {
                EXPECT_FALSE(Overlap(r, rect(second))) << widget << " covers " << second;
            }
        }
    }
    // Only the settings button takes touches: a stroke may start anywhere else.
    for (const auto& widget : widgets) {
        const glm::vec4 r = rect(widget);
        const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
        EXPECT_EQ(engine::UiRaycaster::IsOverGui(centre), widget == "Canvas/SettingsPanel/Settings") << widget;
    }
    // The result panels come later among the canvas's children: drawn over the
    // widgets, and hit before them.
    auto index = [&](const std::string& name) {
        const auto& children = At("Canvas")->transform().children();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i]->gameObject().name() == name) return static_cast<int>(i);
        return -1;
    };
    for (const char* ours : {"Hud", "SettingsPanel"}) {
        ASSERT_GE(index(ours), 0) << ours;
        EXPECT_LT(index(ours), index("SuccessPanel")) << ours;
        EXPECT_LT(index(ours), index("FailurePanel")) << ours;
    }
    At("Canvas/FailurePanel")->SetActive(true);
    const glm::vec4 settings = rect("Canvas/SettingsPanel/Settings");
    engine::UiGraphic* hit = engine::UiRaycaster::Raycast({settings.x + 10.0f, settings.y + 10.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->gameObject(), At("Canvas/FailurePanel"));
}

}  // namespace
