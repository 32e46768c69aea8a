// The level loader: bytes as a level file given with --level-file, read the
// way the game reads one (JSON, the LevelConfig fields, Validate), then, when
// it loads, built in the edition's game scene and played for a second: a tap
// that lets the head go, then a line drawn (or swiped) across it. An
// odd-sized input plays in the slice edition.
//
// A DataError while loading is the expected refusal; once the level loads,
// building and playing it must not throw, abort or trip a sanitizer (a level
// that does not match the templates is a logged content error).
#include <cstdint>
#include <optional>

#include "FuzzWorld.h"
#include "GameRegistration.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/SceneLoader.h"
#include "levels/GameController.h"
#include "levels/LevelConfig.h"

namespace {
constexpr int kFrames = 60;  // a second at 60 frames a second
constexpr double kDt = 1.0 / 60.0;

// A tap that lets the head go, then a line across the playfield: a chain in
// the draw edition, a swipe that cuts what it crosses in the slice edition.
// Its height comes from the input's size, so that levels meet it at
// different places.
InputScript Player(size_t size) {
    const int y = 1 + static_cast<int>(size % 15);
    const std::string line = "[[-7, " + std::to_string(y) + "], [0, " + std::to_string(y - 1) + "], [7, " +
                             std::to_string(y - 3) + "]]";
    return InputScript::Parse(R"([{"t": 0.05, "type": "down", "world": [0, -6]}, {"t": 0.1, "type": "up", "world": [0, -6]},
                                  {"t": 0.3, "type": "stroke", "world": )" + line + R"(, "duration": 0.15}])",
                              "player", kDt);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGame();
    fuzz::QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::Scratch() / "level.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    auto level = std::make_shared<LevelConfig>();
    try {
        engine::LoadContext ctx(file.string());
        engine::ReadFields(engine::Assets::ParseFile(file), *level, ctx);
        level->Validate(file.string());
    } catch (const engine::DataError&) {
        return 0;
    }

    GameController::LaunchOptions launch;
    launch.level = level;
    GameController::SetLaunchOptions(launch);
    {
        fuzz::World w;
        const std::string scene = size % 2 ? "scenes/slice/game.json" : "scenes/draw/game.json";
        w.rt->SetBuildList({scene});
        w.rt->SetSceneFactory([](engine::Runtime& rt, int index) {
            engine::SceneLoader::Build(rt, rt.buildList().at(static_cast<size_t>(index)));
        });
        w.rt->LoadScene(0);
        ScriptPlayer player(Player(size));
        for (int i = 0; i < kFrames; ++i) {
            player.BeforeFrame(*w.input, kDt, i == 0 ? std::nullopt : std::optional<double>((i - 1) * kDt));
            w.rt->Frame(kDt);
        }
    }
    GameController::SetLaunchOptions({});
    return 0;
}
