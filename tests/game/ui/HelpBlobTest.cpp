// The help bubble: it rides along with the head, curses when the head rolls
// into a no-win zone placed from a level's propConfigs, and the next touch
// hides it.
#include <gtest/gtest.h>

#include <vector>

#include "GameWorld.h"
#include "characters/Head.h"
#include "engine/core/SceneLoader.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/UiRect.h"
#include "engine/gui/UiText.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/Constants.h"
#include "levels/GameController.h"
#include "levels/LevelConfig.h"
#include "ui/HelpBlob.h"

namespace {

using T = engine::InputEvent::Type;
constexpr float kFrame = 1.0f / 60.0f;

// The head drops from above onto a ledge inside a no-win zone placed the
// older way, by template name; its body waits on a platform out of reach.
constexpr const char* kNoWinZoneLevel = R"({
  "propConfigs": [
    {"template": "NoWinZone", "position": [0, -1, 0], "rotation": [0, 0, 0]}
  ],
  "headBodyName": "BoyWithCap",
  "headTransformConfig": {"position": [-3.0, 9.0, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig": {"position": [4.2, 6.25, 0], "rotation": [0, 0, 0]},
  "propConfigV2s": [
    {"PropName": "StaticPlatform1", "Position": [3.5, 6.0, 0], "Scale": [4, 0.5, 1]},
    {"PropName": "StaticPlatform1", "Position": [-3.0, -1.5, 0], "Scale": [6, 0.5, 1]}
  ],
  "inkLength": 20
})";

// Two pairs side by side on one floor, no zone.
constexpr const char* kTwoHeadLevel = R"({
  "headBodyName": "BoyWithCap",
  "headTransformConfig": {"position": [-4.0, 2.5, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig": {"position": [-1.0, 0.25, 0], "rotation": [0, 0, 0]},
  "hasSecondHeadBody": true,
  "headBodyName2": "JellyMan2",
  "headTransformConfig2": {"position": [4.0, 2.5, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig2": {"position": [1.0, 0.25, 0], "rotation": [0, 0, 0]},
  "propConfigV2s": [
    {"PropName": "StaticPlatform1", "Position": [0, 0, 0], "Scale": [12, 0.5, 1]}
  ]
})";

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                      << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// The shipped draw scene playing a level description, as --level-file does.
struct HelpBlobTest : ::testing::Test {
    GameWorld w;
    engine::InputSystem input;
    engine::GuiSystem gui;
    HelpBlob* blob = nullptr;

    void Play(const char* levelJson) {
        auto level = std::make_shared<LevelConfig>();
        engine::LoadContext ctx("fixture level");
        engine::ReadFields(nlohmann::json::parse(levelJson), *level, ctx);
        GameController::LaunchOptions launch;
        launch.level = level;
        GameController::SetLaunchOptions(launch);
        // A level number without a gesture hint: nothing else on the screen.
        engine::SettingsStore::Get().SetInt(Velmo::Settings::Constants::KEY_CURRENT_LEVEL_NULBER, 5);
        w.rt->AddSystem(&input);
        w.rt->AddSystem(&gui);
        engine::SceneLoader::Install(*w.rt, "scenes/draw/build.json");
        w.rt->LoadScene(1);
        w.rt->Frame(kFrame);
        blob = w.rt->FindFirst<HelpBlob>();
    }
    void TearDown() override {
        w.rt->RemoveSystem(&gui);
        w.rt->RemoveSystem(&input);
        GameController::SetLaunchOptions({});
    }
    engine::GameObject* bubble() const { return blob->Bubble(); }
    engine::GameObject* particle() const { return blob->m_Particle.get(); }
    void Touch(glm::vec2 screen) {
        input.Push({T::Down, 0, screen, false});
        w.rt->Frame(kFrame);
        input.Push({T::Up, 0, screen, false});
        w.rt->Frame(kFrame);
    }
};

}  // namespace

TEST_F(HelpBlobTest, TheBubbleFollowsTheHeadAndCursesInANoWinZoneUntilTheNextTouch) {
    Play(kNoWinZoneLevel);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(blob->head(), nullptr);
    Head* head = blob->head();
    EXPECT_EQ(head->gameObject().transform().parent()->gameObject().name(), "LEVEL");
    EXPECT_EQ(head->helpBlob.get(), blob) << "level building gives the head the scene's bubble";
    ASSERT_NE(bubble(), nullptr);
    ASSERT_NE(particle(), nullptr);
    ASSERT_NE(blob->m_Text.get(), nullptr);
    EXPECT_FALSE(bubble()->activeSelf());
    EXPECT_FALSE(particle()->activeSelf());
    // The bubble keeps the placement it had relative to the head on the first frame.
    const glm::vec3 offset = blob->Offset();
    ExpectNear(head->transform().position() - blob->transform().position(), offset, 1e-5f, "first frame");
    EXPECT_GT(glm::length(offset), 0.5f);

    // A plain ball through the zone is no head: no curse.
    engine::GameObject* ball = w.rt->CreateObject("Ball");
    ball->transform().SetPosition({6.0f, 2.0f, 0.0f});
    ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);

    const float startY = head->transform().position().y;
    int frames = 0;
    while (!bubble()->activeSelf() && frames < 240) {
        w.rt->Frame(kFrame);
        ++frames;
        ExpectNear(head->transform().position() - blob->transform().position(), offset, 1e-4f,
                   "following, frame " + std::to_string(frames));
    }
    ASSERT_TRUE(bubble()->activeSelf()) << "the head never cursed";
    EXPECT_LT(ball->transform().position().y, 1.0f) << "the ball went through the zone first";
    EXPECT_TRUE(head->HasReadcedNoWinZone()) << "the curse came with the head's own entry";
    EXPECT_LT(head->transform().position().y, startY - 6.0f);
    EXPECT_EQ(blob->m_Text->text(), "F#!@");
    EXPECT_TRUE(particle()->activeSelf());

    // The balloon is drawn over the bubble's place, and lets fingers through to the board.
    engine::GameObject* balloon = &bubble()->transform().GetChild(0)->gameObject();
    auto* rect = balloon->GetComponent<engine::UiRect>();
    ASSERT_NE(rect, nullptr);
    const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(blob->transform().position());
    const glm::vec4 r = rect->screenRect();
    EXPECT_GE(at.x, r.x);
    EXPECT_LE(at.x, r.x + r.z);
    EXPECT_NEAR(at.y, r.y + r.w, 1.0f) << "the balloon stands on the bubble's place";
    const glm::vec2 middle(r.x + r.z / 2, r.y + r.w / 2);
    engine::Finger finger;
    finger.screenPosition = finger.startScreenPosition = middle;
    EXPECT_FALSE(finger.IsOverGui());

    // Still following once shown.
    w.Run(0.3);
    ExpectNear(head->transform().position() - blob->transform().position(), offset, 1e-4f, "shown");

    // The next touch, anywhere, hides the bubble; the effect keeps going.
    Touch({500.0f, 900.0f});
    EXPECT_FALSE(bubble()->activeSelf());
    EXPECT_TRUE(particle()->activeSelf());
    w.Run(1.0);
    EXPECT_FALSE(bubble()->activeSelf()) << "resting in the zone is no new entry";
}

TEST_F(HelpBlobTest, ShowingTwiceShowsTheSameCurseAndATouchLeavesTheEffectRunning) {
    Play(kNoWinZoneLevel);
    ASSERT_NE(blob, nullptr);
    blob->ShowHelp();
    blob->ShowHelp();
    EXPECT_TRUE(bubble()->activeSelf());
    EXPECT_EQ(blob->m_Text->text(), "F#!@");
    w.Run(0.2);
    auto* effect = particle()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isEmitting());
    Touch({20.0f, 900.0f});
    EXPECT_FALSE(bubble()->activeSelf());
    EXPECT_TRUE(particle()->activeSelf());
    EXPECT_TRUE(effect->isEmitting());
    blob->ShowHelp();  // and again after a touch
    EXPECT_TRUE(bubble()->activeSelf());
    EXPECT_EQ(blob->m_Text->text(), "F#!@");
}

TEST_F(HelpBlobTest, WithTwoHeadsTheBubbleFollowsTheFirstHeadFound) {
    Play(kTwoHeadLevel);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(blob->head(), nullptr);
    EXPECT_EQ(blob->head()->gameObject().name(), "BoyWithCap_Head");
    EXPECT_EQ(blob->head(), HelpBlob::FindHead(*w.rt));
    // Either head, rolling into a no-win zone, makes the one bubble curse.
    std::vector<Head*> heads;
    for (engine::GameObject* o : w.rt->FindAllWithTag("Head"))
        if (Head* h = o->GetComponent<Head>()) heads.push_back(h);
    ASSERT_EQ(heads.size(), 2u);
    for (Head* h : heads) EXPECT_EQ(h->helpBlob.get(), blob) << h->gameObject().name();
    w.Run(0.5);
    ExpectNear(blob->head()->transform().position() - blob->transform().position(), blob->Offset(), 1e-4f,
               "following the first head");
}
