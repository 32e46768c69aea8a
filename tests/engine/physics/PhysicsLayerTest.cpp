/*
 * Writes three small scenes to a temporary folder, loads one by index and runs it for a while,
 * then checks the physics settings in two ways: by asking the world which layer pairs are ignored,
 * and by looking at how high two balls end up. A ball at 0.5 rests on the floor, and one far below
 * zero has passed through it. Assets' root and cache are shared by the whole process, so the
 * fixture sets them before each test and puts them back after.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsScene.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "support/TempDir.h"

using namespace physics_test;

namespace {
// A floor on layer 9 and two balls above it, on layers 8 and 0.
std::string SceneWith(const std::string& physics) {
    // The argument is pasted between the braces of "settings", so it must be a complete key and
    // value without outer braces. The floor's top is at -0.5 + 0.5 = 0, so a ball of radius 0.5
    // resting on it has its centre at 0.5.
    return R"({
  "settings": {)" + physics + R"(},
  "objects": [
    {"name": "Floor", "layer": 9, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 1]}]},
    {"name": "Ghost", "layer": 8, "position": [-2, 1, 0],
     "components": [{"type": "CircleCollider", "radius": 0.5}, {"type": "Rigidbody"}]},
    {"name": "Solid", "position": [2, 1, 0],
     "components": [{"type": "CircleCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 2}]}
  ]
})";
}

class PhysicsLayers : public ::testing::Test {
protected:
    // The files must be on disk and the root set before Install is given build.json. Load's index
    // is the position in its scene list: 0 matrix, 1 plain, 2 bad.
    void SetUp() override {
        dir.Write("build.json", R"({"scenes": ["scenes/matrix.json", "scenes/plain.json", "scenes/bad.json"]})");
        dir.Write("scenes/matrix.json",
                  SceneWith(R"("physics": {"gravity": [0, -9.81], "ignoreLayerCollisions": [[8, 9], [3, 4]], "ignoreLayers": [12]})"));
        dir.Write("scenes/plain.json", SceneWith(R"("physics": {"gravity": [0, -20]})"));
        dir.Write("scenes/bad.json",
                  SceneWith(R"("physics": {"gravity": "down", "ignoreLayerCollisions": [[1, 99]], "wind": 1})"));
        engine::Assets::SetRoot(dir.path());
        engine::Assets::ClearCache();
        engine::SceneLoader::Install(*s.rt, "build.json");
    }
    void TearDown() override {
        engine::Assets::ClearCache();
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    void Load(int index) {
        // 75 steps of 0.02 s make 1.5 s. That is ample for the half-unit drop to the floor, while
        // an unstopped ball falls about 11 units under the default gravity.
        s.rt->LoadScene(index);
        s.Steps(75);
    }
    float Y(const char* name) const { return s.rt->Find(name)->transform().position().y; }

    // Declared before the scene, so the folder outlives the runtime that loads from it.
    TempDir dir;
    PhysicsScene s;
};
}  // namespace

TEST_F(PhysicsLayers, AnIgnoredLayerCollidesWithNothing) {
    Load(0);
    for (int other : {0, 8, 12, 31}) EXPECT_TRUE(s.world->GetIgnoreLayerCollision(12, other)) << other;
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(11, 0));
    Load(1);  // the next scene's matrix starts afresh
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(12, 0));
}

TEST_F(PhysicsLayers, TheSceneMatrixStopsCollisionsBetweenTwoLayers) {
    Load(0);
    EXPECT_TRUE(s.world->GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(s.world->GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(s.world->GetIgnoreLayerCollision(4, 3));
    // Ignoring the pair 8 and 9 leaves each of the two layers colliding with itself and with the
    // others.
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(0, 9));
    EXPECT_LT(Y("Ghost"), -3.0f) << "layer 8 falls through layer 9";
    EXPECT_NEAR(Y("Solid"), 0.5f, 0.02f) << "layer 0 rests on it";

    // Moving an object to another layer takes effect at the next step.
    s.rt->Find("Solid")->SetLayer(8);
    // One second of free fall is nearly 5 units, so the ball ends well below -1 if its existing
    // contact with the floor is dropped.
    s.Steps(50);
    EXPECT_LT(Y("Solid"), -1.0f);
}

TEST_F(PhysicsLayers, EachSceneLoadResetsTheMatrixAndGravity) {
    Load(0);
    Load(1);
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(3, 4));
    EXPECT_EQ(s.world->gravity(), glm::vec2(0.0f, -20.0f));
    EXPECT_NEAR(Y("Ghost"), 0.5f, 0.02f);
    EXPECT_NEAR(Y("Solid"), 0.5f, 0.02f);
}

TEST_F(PhysicsLayers, TheMatrixCanChangeAtRunTime) {
    Load(1);
    s.world->IgnoreLayerCollision(0, 9);
    s.Steps(50);
    EXPECT_LT(Y("Solid"), -1.0f) << "resting contacts are filtered again";
    EXPECT_NEAR(Y("Ghost"), 0.5f, 0.02f);
    s.world->IgnoreLayerCollision(0, 9, false);
    EXPECT_FALSE(s.world->GetIgnoreLayerCollision(0, 9));
}

TEST_F(PhysicsLayers, BadSettingsAreReportedAndTheDefaultsApply) {
    Load(2);
    const auto errors = s.Messages(engine::LogLevel::Error);
    // One error for each bad entry, in this order: one bad setting doesn't hide the next. Layer 99
    // is outside the range 0 to 31.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("physics.gravity"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("physics.ignoreLayerCollisions[0]"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("physics.wind"), std::string::npos) << errors[2];
    EXPECT_EQ(s.world->gravity(), glm::vec2(0.0f, -9.81f));
    EXPECT_NEAR(Y("Ghost"), 0.5f, 0.02f);
    // A pull no body could survive a step of is refused the same way.
    s.world->OnSceneSettings(nlohmann::json{{"physics", {{"gravity", {0.0, -1e300}}}}});
    // The log keeps everything since the scene was made, so this is the earlier three plus one.
    // -1e300 is a valid JSON number but far beyond the range of a float.
    EXPECT_EQ(s.Messages(engine::LogLevel::Error).size(), 4u);
    EXPECT_EQ(s.world->gravity(), glm::vec2(0.0f, -9.81f));
}
