// The splash hand-over, the reload button and the small scene utilities.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/SceneLoader.h"
#include "engine/gui/UiButton.h"
#include "ui/EnableDisableBatch.h"
#include "ui/InstantiateTemplate.h"

using ::testing::ElementsAre;

namespace {

struct SceneUtilitiesTest : ::testing::Test {
    GameWorld w;
    TempDir assets;
    std::vector<int> loaded;
    engine::Subscription listener;

    void SetUp() override {
        // The order sets the build indices used below: 0 is the splash, 1 is the game.
        assets.Write("scenes/build.json", R"({"scenes": ["scenes/splash.json", "scenes/game.json"]})");
        assets.Write("scenes/splash.json", R"({"name": "Splash", "objects": [
            {"name": "Splash", "components": [{"type": "SplashFade"}]}]})");
        // The button names a scene that is not in the build list, so a load of index 1 cannot have
        // come from that name.
        assets.Write("scenes/game.json", R"({"name": "Game", "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Reload", "components": [{"type": "UiRect"}, {"type": "UiImage"}, {"type": "UiButton"},
                                               {"type": "OnButtonClickLoadScene", "SceneName": "Elsewhere"}]}]}]})");
        assets.Write("templates/Crate.json", R"({"name": "Crate"})");
        // Has to come before the install, whose path is relative to this root.
        engine::Assets::SetRoot(assets.path());
        engine::SceneLoader::Install(*w.rt, "scenes/build.json");
        // Records the index of each finished load in order, so the tests can tell a repeated load
        // from none.
        listener = w.rt->AddSceneLoadedListener([this](int index) { loaded.push_back(index); });
    }
    // The callback writes into this fixture, so it is detached while the fixture is still whole.
    void TearDown() override { listener.Reset(); }
};

TEST_F(SceneUtilitiesTest, TheSplashLoadsTheGameSceneHalfASecondAfterItsFirstFrame) {
    w.rt->LoadScene(0);
    w.rt->Frame(0.1);  // the splash's first frame
    ASSERT_THAT(loaded, ElementsAre(0));
    // Four steps of 0.1 s after the first frame stay under the half second.
    for (int i = 0; i < 4; ++i) w.rt->Frame(0.1);  // 0.4 s later: still the splash
    EXPECT_THAT(loaded, ElementsAre(0));
    w.rt->Frame(0.1);  // 0.5 s: the load is asked for...
    // Loading is deferred to a frame boundary, so the frame that reaches 0.5 s still ends on the
    // splash.
    w.rt->Frame(0.1);  // ...and happens at the start of the next frame
    EXPECT_THAT(loaded, ElementsAre(0, 1));
    EXPECT_EQ(w.rt->activeSceneIndex(), 1);
}

TEST_F(SceneUtilitiesTest, TheReloadButtonReloadsTheActiveSceneEachTimeItIsPressed) {
    w.rt->LoadScene(1);
    w.rt->Frame(0.02);
    ASSERT_THAT(loaded, ElementsAre(1));
    auto* button = engine::UiButton::Find("Reload");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Click());
    w.rt->Frame(0.02);
    EXPECT_THAT(loaded, ElementsAre(1, 1));  // the active scene, whatever its SceneName says
    // Two presses before the reload happens: each loads, the second replaces the first.
    button = engine::UiButton::Find("Reload");
    // The reload rebuilt the scene, so the earlier pointer belongs to a button that is gone and
    // has to be looked up again.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Click());
    ASSERT_TRUE(button->Click());
    w.rt->Frame(0.02);
    // One frame carried out both requests: one load from before, one from the first press and two
    // from the double press.
    EXPECT_THAT(loaded, ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(w.rt->activeSceneIndex(), 1);
    EXPECT_NE(engine::UiButton::Find("Reload"), nullptr);
}

TEST_F(SceneUtilitiesTest, BatchesSwitchEveryListedObjectAndSkipDestroyedOnes) {
    auto* batch = w.rt->CreateObject("Batch")->AddComponent<EnableDisableBatch>();
    auto* a = w.rt->CreateObject("A");
    auto* b = w.rt->CreateObject("B");
    auto* gone = w.rt->CreateObject("Gone");
    // The reference to the third object is taken while it still exists and sits between the other
    // two, so a batch that stopped at it would leave the last one unswitched.
    std::vector<engine::ObjectRef> objects{engine::ObjectRef(a), engine::ObjectRef(gone), engine::ObjectRef(b)};
    w.rt->DestroyImmediate(gone);
    batch->disableBatch(objects);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    batch->enableBatch(objects);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    batch->disableBatch({});  // an empty list does nothing
    // Still on from the enabling above, so the empty call did not reuse the previous list.
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(SceneUtilitiesTest, InstantiateMakesTheTemplateAtTheWorldPoseAtTheTopLevel) {
    const glm::quat turn = engine::EulerToQuat({0, 0, 90});
    engine::GameObject* crate =
        InstantiateTemplate::instantiate(engine::Assets::LoadTemplate("Crate"), {1, 2, 0}, turn);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().parent(), nullptr);
    EXPECT_NEAR(crate->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(crate->transform().position().y, 2.0f, 1e-5f);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(crate->transform().rotation(), turn), 1.0f, 1e-5f);
    // A null template gives null back, not an empty object.
    EXPECT_EQ(InstantiateTemplate::instantiate(nullptr, {0, 0, 0}, turn), nullptr);
}

}  // namespace
