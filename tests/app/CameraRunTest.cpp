// The camera in whole headless runs: hard impacts shake the picture (and the
// summary lists each shake) without changing anything that happens; the
// reduce-motion switch, kept across a restart, turns the shakes off; and
// --free-camera flies the camera with the axis keys and changes nothing
// without them, or without the flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"

namespace {

// A rock over a body: it falls on it once play starts, and the level is lost.
const char* const kRockLevel = R"({
  "headBodyName": "BoyWithCap",
  "headTransformConfig": {"position": [-6.0, 6.0, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig": {"position": [1.5, 1.25, 0], "rotation": [0, 0, 0]},
  "kinematicHeadTillStart": true,
  "propConfigV2s": [
    {"PropName": "StaticPlatform1", "Position": [0.75, 1.0, 0], "Scale": [8.5, 0.5, 1], "Rotation": [0, 0, 0]},
    {"PropName": "StaticPlatform1", "Position": [-6.0, 5.0, 0], "Scale": [3.0, 0.4, 1], "Rotation": [0, 0, 0]},
    {"PropName": "Rock", "Position": [1.5, 9.0, 0], "Scale": [1, 1, 1]}
  ],
  "starConfigs": [0.2, 0.4, 0.6],
  "inkLength": 8
})";
// A tap on the empty sky: the first lift starts play.
const char* const kTap = R"([{"t": 0.5, "type": "down", "world": [-2, 13]}, {"t": 0.55, "type": "up", "world": [-2, 13]}])";

// A heavy block hanging from a pin eight units over the ground; the swipe cuts
// it near the pin and the long piece drops.
const char* const kHeavyLevel = R"({
  "headBodyName": "BoyWithCap",
  "headTransformConfig": {"position": [-6.0, 6.0, 0], "rotation": [0, 0, 0]},
  "bodyTransformConfig": {"position": [6.0, 2.25, 0], "rotation": [0, 0, 0]},
  "kinematicHeadTillStart": true,
  "propConfigV2s": [
    {"PropName": "StaticPlatform1", "Position": [0.0, 2.0, 0], "Scale": [16, 0.5, 1], "Rotation": [0, 0, 0]},
    {"PropName": "StaticPlatform1", "Position": [-6.0, 5.0, 0], "Scale": [3.0, 0.4, 1], "Rotation": [0, 0, 0]},
    {"PropName": "HeavySingleSliceable", "Position": [0.0, 10.0, 0], "Scale": [1, 1, 1]}
  ],
  "starConfigs": [0.2, 0.45, 0.7],
  "inkLength": 4
})";
const char* const kCutNearThePin = R"([{"t": 0.5, "type": "stroke", "world": [[-0.6, 11.5], [-0.6, 8.5]], "duration": 0.1}])";

class CameraRun : public ::testing::Test {
protected:
    TempDir dir;
    nlohmann::json Run(std::vector<std::string> args, const std::string& dataDir = "data") {
        std::vector<std::string> all{"--headless", "--data-dir", (dir / dataDir).string(), "--summary", "-"};
        all.insert(all.end(), args.begin(), args.end());
        GameRun run = RunGame(all, (dir / "stderr.txt").string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (run.exitCode != 0) return nlohmann::json::object();
        nlohmann::json s = run.Summary();
        EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
        return s;
    }
    nlohmann::json RockRun(const std::string& dataDir) {
        return Run({"--level-file", dir.Write("rock.json", kRockLevel).string(), "--input",
                    dir.Write("tap.json", kTap).string(), "--seconds", "4"},
                   dataDir);
    }
    nlohmann::json HeavyRun(const std::string& dataDir) {
        return Run({"--edition", "slice", "--level-file", dir.Write("heavy.json", kHeavyLevel).string(), "--input",
                    dir.Write("cut.json", kCutNearThePin).string(), "--seconds", "4"},
                   dataDir);
    }
    // Turns reduce motion on in the settings panel of a run on `dataDir`.
    nlohmann::json FlipReduceMotion(const std::string& dataDir) {
        const std::string flip = dir.Write("flip.json", R"([
            {"t": 0.5, "type": "click", "button": "Settings"},
            {"t": 1.0, "type": "click", "button": "Motion"},
            {"t": 1.5, "type": "click", "button": "Settings"}])").string();
        return Run({"--level", "1", "--input", flip, "--seconds", "2"}, dataDir);
    }
    // Everything a run did but its shakes and the settings it kept.
    static nlohmann::json WhatHappened(nlohmann::json s) {
        s.erase("shakes");
        s.erase("store");
        return s;
    }
};

TEST_F(CameraRun, ARockOnABodyShakesTheCameraOnceAtTheImpact) {
    const nlohmann::json s = RockRun("data");
    ASSERT_EQ(s["result"], "lost");
    ASSERT_EQ(s["shakes"].size(), 1u) << s["shakes"].dump();
    const nlohmann::json& shake = s["shakes"][0];
    EXPECT_EQ(shake["camera"], "Main Camera");
    ASSERT_EQ(s["particles"].size(), 1u);
    EXPECT_EQ(s["particles"][0]["name"], "RockImpact");
    EXPECT_EQ(shake["time"], s["particles"][0]["time"]);
    EXPECT_EQ(shake["time"], s["time"]);
    // The picture shook; the camera itself stayed where the scene put it.
    EXPECT_EQ(s["camera"], nlohmann::json({0.0, 8.0, -21.0}));
}

TEST_F(CameraRun, AHeavyPieceLandingShakesTheCameraAndALightCutDoesNot) {
    const nlohmann::json s = HeavyRun("data");
    ASSERT_EQ(s["cuts"].size(), 1u);
    ASSERT_EQ(s["shakes"].size(), 1u) << s["shakes"].dump();
    // The landing comes well after the cut, once the piece has fallen.
    EXPECT_GT(s["shakes"][0]["time"].get<double>(), s["cuts"][0]["time"].get<double>() + 0.5);
    // The shipped slice levels drop only light pieces: their solutions shake nothing.
    for (const char* level : {"7", "10"}) {
        const std::string script = std::string(HEADWAY_ASSETS_DIR) + "/solutions/slice/level" +
                                   (level[1] ? level : std::string("0") + level) + ".json";
        const nlohmann::json won = Run({"--edition", "slice", "--level", level, "--input", script, "--seconds", "10"},
                                       std::string("slice") + level);
        EXPECT_EQ(won["result"], "won") << level;
        EXPECT_TRUE(won["shakes"].empty()) << level << ": " << won["shakes"].dump();
    }
}

TEST_F(CameraRun, ReduceMotionIsKeptAcrossARestartAndStopsEveryShakeAndNothingElse) {
    const nlohmann::json shaken = RockRun("fresh");
    const nlohmann::json shakenSlice = HeavyRun("freshSlice");
    ASSERT_FALSE(shaken["shakes"].empty());
    ASSERT_FALSE(shakenSlice["shakes"].empty());
    EXPECT_EQ(shaken["store"].count("KEY_REDUCE_MOTION"), 0u);  // off until the player turns it on

    const nlohmann::json flipped = FlipReduceMotion("data");
    EXPECT_EQ(flipped["store"]["KEY_REDUCE_MOTION"], 1);
    EXPECT_TRUE(flipped["events"].empty());  // the clicks were interface only

    const nlohmann::json calm = RockRun("data");
    EXPECT_EQ(calm["store"]["KEY_REDUCE_MOTION"], 1);
    EXPECT_TRUE(calm["shakes"].empty()) << calm["shakes"].dump();
    EXPECT_EQ(calm["result"], "lost");
    // The same run in every other respect, step for step.
    EXPECT_EQ(WhatHappened(calm), WhatHappened(shaken));

    // The slice edition's panel has the switch too, and it calms the landing.
    const std::string sliceFlip = dir.Write("sliceflip.json", R"([
        {"t": 0.5, "type": "click", "button": "Settings"},
        {"t": 1.0, "type": "click", "button": "Motion"}])").string();
    const nlohmann::json sliceFlipped =
        Run({"--edition", "slice", "--level", "1", "--input", sliceFlip, "--seconds", "2"}, "sliceData");
    EXPECT_EQ(sliceFlipped["store"]["KEY_REDUCE_MOTION"], 1);
    const nlohmann::json calmSlice = HeavyRun("sliceData");
    EXPECT_TRUE(calmSlice["shakes"].empty()) << calmSlice["shakes"].dump();
    EXPECT_EQ(WhatHappened(calmSlice), WhatHappened(shakenSlice));

    // Turned off again, the shakes come back.
    FlipReduceMotion("data");
    const nlohmann::json again = RockRun("data");
    EXPECT_EQ(again["store"]["KEY_REDUCE_MOTION"], 0);
    EXPECT_EQ(again["shakes"].size(), 1u);
}

TEST_F(CameraRun, TheFreeCameraFliesWithTheAxisKeysAndChangesNothingWithoutThem) {
    const std::string keys = dir.Write("keys.json", R"([
        {"t": 0.2, "type": "key", "key": "Right"}, {"t": 1.2, "type": "key", "key": "Right", "held": false},
        {"t": 1.2, "type": "key", "key": "W"}, {"t": 1.7, "type": "key", "key": "W", "held": false}])").string();
    const nlohmann::json flown = Run({"--level", "1", "--input", keys, "--seconds", "4", "--free-camera"}, "a");
    ASSERT_TRUE(flown["camera"].is_array());
    EXPECT_GT(flown["camera"][0].get<double>(), 2.0);   // right, then
    EXPECT_GT(flown["camera"][1].get<double>(), 10.0);  // up the screen
    EXPECT_EQ(flown["camera"][2], -21.0);               // never into the level
    EXPECT_TRUE(flown["events"].empty());               // keys are no touch: play has not started

    // Without the flag the keys do nothing at all.
    const nlohmann::json still = Run({"--level", "1", "--input", keys, "--seconds", "4"}, "b");
    const nlohmann::json idle = Run({"--level", "1", "--seconds", "4"}, "c");
    EXPECT_EQ(still["camera"], nlohmann::json({0.0, 8.0, -21.0}));
    EXPECT_EQ(still, idle);

    // With the flag and no keys the camera rests, and the level plays out as ever.
    const std::string solution = std::string(HEADWAY_ASSETS_DIR) + "/solutions/draw/level01.json";
    const nlohmann::json plain = Run({"--level", "1", "--input", solution, "--seconds", "8"}, "d");
    const nlohmann::json free = Run({"--level", "1", "--input", solution, "--seconds", "8", "--free-camera"}, "e");
    EXPECT_EQ(plain["result"], "won");
    EXPECT_EQ(free, plain);
}

}  // namespace
