// The shipped splash scene shows the game's name over a warm background for
// its pause, before the game scene takes over.
#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/UiText.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"

namespace {

// Loads scene 0 of a build list, runs one frame and checks the camera, texts and interface quads
// it leaves, then runs on until scene 1 is active. The parameter is the folder under scenes/, so
// both editions go through the same checks.
class SplashScene : public ::testing::TestWithParam<const char*> {};

TEST_P(SplashScene, ShowsTheNameDuringItsPause) {
    engine::Screen::Set(540, 960, 60);
    engine::GuiSystem gui;  // outlives the world's runtime
    GameWorld w;
    w.rt->AddSystem(&gui);
    engine::SceneLoader::Install(*w.rt, std::string("scenes/") + GetParam() + "/build.json");
    w.rt->LoadScene(0);
    w.rt->Frame(0.1);
    ASSERT_EQ(w.rt->activeSceneIndex(), 0);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec4 bg = camera->backgroundColor;
    // The channels sum to 0 for black and 3 for white, so this asks for an average above one half.
    EXPECT_GT(bg.r + bg.g + bg.b, 1.5f) << "not a black frame";
    bool named = false;
    for (engine::UiText* text : w.rt->FindAll<engine::UiText>()) named |= text->text() == "Headway" && text->image() != nullptr;
    EXPECT_TRUE(named);
    size_t drawn = 0;
    // Each quad adds 0 or 1; one without an image or fully transparent adds nothing.
    for (const engine::UiQuad& q : engine::DrawLists::Ui()) drawn += q.image && q.color.a > 0.0f;
    EXPECT_GE(drawn, 2u) << "the name and its picture are drawn";
    w.Run(0.7, 0.1f);
    EXPECT_EQ(w.rt->activeSceneIndex(), 1) << "the game scene follows after the pause";
}

INSTANTIATE_TEST_SUITE_P(, SplashScene, ::testing::Values("draw", "slice"));

}  // namespace
