// The sketch scene, played in place of the game scene with --scene sketch: a
// scripted drag leaves a straight line from the press to the release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/RunRecord.h"
#include "app/ScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceLog.h"

namespace {
// Two drags; the script's world points lie on the plane z = 0, the paper's.
const char* kDrags = R"([
  {"t": 0.2, "type": "down", "world": [-2, 3]},
  {"t": 0.3, "type": "move", "world": [0, 1]},
  {"t": 0.4, "type": "move", "world": [1.5, -1]},
  {"t": 0.5, "type": "up", "world": [1.5, -1]},
  {"t": 0.8, "type": "down", "world": [1, -3]},
  {"t": 0.9, "type": "move", "world": [-1, -4]},
  {"t": 1.0, "type": "up", "world": [-1, -4]}
])";

struct SketchSceneTest : ::testing::Test {
    TempDir dir;
    // Resets process-wide services that an in-process Game may have set up. This body runs before
    // the member dir is destroyed, so the folder still exists while they are pointed away from it.
    ~SketchSceneTest() override {
        engine::Haptics::SetDevice(nullptr);
        engine::ServiceLog::SetFolder({});
        engine::SettingsStore::Get().Open({});
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

TEST_F(SketchSceneTest, AScriptedDragLeavesAStraightLineFromThePressToTheRelease) {
    const std::string data = (dir / "data").string();
    const char* argv[] = {"headway", "--headless", "--scene", "sketch", "--data-dir", data.c_str()};
    // Starts as true so that the assertion below passes only if ParseOptions itself clears it.
    bool exitNow = true;
    const Options options = ParseOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), exitNow);
    ASSERT_FALSE(exitNow);
    EXPECT_EQ(options.scene, "sketch");

    RunRecord record;
    ScriptPlayer player(InputScript::Parse(kDrags, "drags.json", options.frameDt));
    // Declared before the game, like the record and the player, so it outlives the game even when
    // an ASSERT returns early.
    engine::NullRenderer settingsReader;  // takes the scene's render block, as a headless run does
    auto game = std::make_unique<Game>(options);
    game->runtime().AddSystem(&settingsReader);
    for (int frame = 0; frame < 150; ++frame) {
        // Input goes in before the game steps, and the record is updated after it, so the scene
        // time used here is the one left by the previous frame.
        player.BeforeFrame(game->input(), options.frameDt, record.SceneTime());
        game->Frame(options.frameDt);
        record.AfterFrame(game->runtime());
    }
    ASSERT_EQ(game->runtime().activeSceneIndex(), 1) << "the splash handed over";
    EXPECT_EQ(game->runtime().buildList().at(1), "scenes/sketch.json");

    std::vector<const engine::LineRenderer*> lines;
    // Looks at root objects only, and their order matters: line i is compared with drag i below.
    for (const engine::GameObject* root : game->runtime().roots())
        if (const auto* line = root->GetComponent<engine::LineRenderer>()) lines.push_back(line);
    // Only press and release are expected. The first drag's middle point (0, 1) lies off the
    // straight line, which passes x = 0 at y of about 0.71, so a line that kept it would have a
    // third position.
    const glm::vec3 drags[][2] = {{{-2.0f, 3.0f, -0.01f}, {1.5f, -1.0f, -0.01f}}, {{1.0f, -3.0f, -0.01f}, {-1.0f, -4.0f, -0.01f}}};
    ASSERT_EQ(lines.size(), std::size(drags)) << "one line a drag, and they stay";
    const glm::vec4 ink = engine::Materials::Get("SketchInk")->color();
    // Without this, the startColor check below would also hold for plain white on both sides.
    EXPECT_NE(ink, glm::vec4(1.0f)) << "the scene colours its ink";
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i]->positionCount(), 2) << "a straight line";
        ExpectNear(lines[i]->GetPosition(0), drags[i][0]);
        ExpectNear(lines[i]->GetPosition(1), drags[i][1]);
        EXPECT_EQ(lines[i]->startColor, ink);
    }
    // The pointers in lines belong to the game's objects and must not be read after this.
    game.reset();
}

TEST_F(SketchSceneTest, RunsHeadlessFromTheCommandLineAndRefusesANameThatIsNoName) {
    const auto script = dir.Write("drags.json", kDrags);
    const GameRun run = RunGame({"--headless", "--scene", "sketch", "--data-dir", (dir / "data").string(), "--input",
                                 script.string(), "--seconds", "2", "--summary", "-"},
                                (dir / "stderr.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = run.Summary();
    EXPECT_TRUE(summary["log"].empty()) << summary["log"].dump();
    EXPECT_EQ(summary["result"], "none");

    // Put between "scenes/" and ".json", this name would lead to the draw edition's real game
    // scene, so the refusal has to come from the form of the name, not from a missing file.
    const GameRun refused = RunGame({"--headless", "--scene", "../scenes/draw/game", "--data-dir", (dir / "data").string()},
                                    (dir / "stderr.txt").string());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_EQ(refused.err.rfind("headway: ", 0), 0u) << refused.err;
    EXPECT_NE(refused.err.find("--scene"), std::string::npos) << refused.err;
}
