// Scenes from a build list: loading by index, survivors, the scene-loaded
// notification, the scene's fixed step, and two loads asked for in one frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "HookRecorder.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

using coretest::HookRecorder;
using coretest::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A scene's position in this list is the index the tests pass to LoadScene: 0 is the menu and 1
// the level, so 2 and -1 lie outside it.
constexpr const char* kBuild = R"({"scenes": ["scenes/menu.json", "scenes/level.json"]})";
// No settings here, so the menu runs on the default fixed step. Track sits below Music to let a
// test mark a child and see what happens to its root.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "objects": [
    {"name": "Title", "components": [{"type": "HookRecorder", "label": "Title"}]},
    {"name": "Music", "components": [{"type": "HookRecorder", "label": "Music"}],
     "children": [{"name": "Track", "components": [{"type": "HookRecorder", "label": "Track"}]}]}
  ]
})";
// Board names a target in Goal, which comes later in the file, so the reference can be filled in
// only once both root objects exist.
constexpr const char* kLevel = R"({
  "name": "Level",
  "settings": {"fixedStep": 0.01},
  "objects": [
    {"name": "Board", "components": [{"type": "HookRecorder", "label": "Board", "target": "Goal/Flag"}]},
    {"name": "Goal", "children": [{"name": "Flag"}]}
  ]
})";

// Every test gets its own folder and Runtime, but the hook log and the assets root are static,
// shared by the whole test program. SetUp and TearDown have to put those two in order around each
// test.
class CoreScene : public ::testing::Test {
protected:
    void SetUp() override {
        HookRecorder::RegisterTypes();
        HookRecorder::Log().clear();
        dir.Write("scenes/build.json", kBuild);
        dir.Write("scenes/menu.json", kMenu);
        dir.Write("scenes/level.json", kLevel);
        engine::Assets::SetRoot(dir.path());
        // The notification goes into the same log as the hooks, so one list shows its place among
        // them. The indices are also kept apart in loaded, which survives a clearing of the log.
        listener = rt.AddSceneLoadedListener([this](int index) {
            HookRecorder::Log().push_back("loaded " + std::to_string(index));
            loaded.push_back(index);
            // Everything of the new scene is in place, awake, when this is raised.
            if (index == 1) {
                // Sampled inside the notification because a check after Frame returns could not
                // tell whether the scene was already swapped at this moment.
                boardAtLoad = rt.Find("Board") != nullptr && rt.Find("Title") == nullptr;
                stepAtLoad = engine::Time::fixedDeltaTime();
            }
        });
    }
    void TearDown() override {
        // The callback writes to loaded, which is destroyed before listener because it is declared
        // after it. Disconnecting here ends the callback while all it touches still exists.
        listener.Reset();
        // The root is process-wide: left alone, later tests would look for their assets in this
        // test's folder.
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    // Counts exact hook names for one label since the log was last cleared; each comparison adds 0
    // or 1.
    int Count(const std::string& label, const std::string& hook) {
        int n = 0;
        for (const auto& h : HookRecorder::HooksOf(label)) n += h == hook;
        return n;
    }

    TempDir dir;
    engine::Runtime rt;
    engine::Subscription listener;
    std::vector<int> loaded;
    bool boardAtLoad = false;
    float stepAtLoad = 0.0f;
};

TEST_F(CoreScene, LoadByBuildIndexReplacesTheSceneKeepingSurvivors) {
    engine::SceneLoader::Install(rt, "scenes/build.json");
    EXPECT_THAT(rt.buildList(), ElementsAre("scenes/menu.json", "scenes/level.json"));
    rt.LoadScene(0);
    EXPECT_TRUE(rt.HasPendingSceneLoad());
    EXPECT_EQ(rt.Find("Title"), nullptr);  // queued for the next frame
    rt.Frame(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    ASSERT_NE(rt.Find("Title"), nullptr);
    EXPECT_THAT(loaded, ElementsAre(0));
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);  // the default step

    engine::GameObject* music = rt.Find("Music");
    rt.MarkSurvivesLoads(rt.Find("Track"));  // marks the root it belongs to
    EXPECT_TRUE(music->survivesLoads());
    // Title is about to be destroyed, so it is followed through an ObjectRef, which tests false
    // once its object is gone; a raw pointer would just dangle.
    const engine::ObjectRef titleRef = rt.Find("Title")->ref(), musicRef = music->ref();
    engine::GameObject* extra = rt.CreateObject("Extra");  // made by code in this scene
    const engine::ObjectRef extraRef = extra->ref();

    // Without this the Awake of Music from the first load would still be counted, and the zero
    // expected below would fail.
    HookRecorder::Log().clear();
    rt.LoadScene(1);
    rt.Frame(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    // Title came from the file and Extra from code, yet both go: belonging to the old scene is
    // enough, unless the root is marked.
    EXPECT_FALSE(titleRef);
    EXPECT_FALSE(extraRef);
    ASSERT_TRUE(musicRef);
    ASSERT_NE(rt.Find("Track"), nullptr);
    EXPECT_EQ(Count("Music", "OnDestroy"), 0);
    EXPECT_EQ(Count("Track", "OnDestroy"), 0);
    EXPECT_EQ(Count("Music", "Awake"), 0);
    EXPECT_TRUE(boardAtLoad);

    // Old scene out, new scene in (woken), then the notification, then the frame.
    const auto& log = HookRecorder::Log();
    // The bound keeps a short log from being read past its end; the comparison then fails normally
    // instead. Six entries reach just as far as Board.Start.
    const std::vector<std::string> head(log.begin(), log.begin() + std::min<size_t>(6, log.size()));
    EXPECT_THAT(head, ElementsAre("Title.OnDisable", "Title.OnDestroy", "Board.Awake", "Board.OnEnable", "loaded 1",
                                  "Board.Start"));
    // The level's fixed step: 0.01, so a 0.02 s frame takes two steps.
    EXPECT_FLOAT_EQ(stepAtLoad, 0.01f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
    // The log was cleared before this load, so only one frame is counted: 0.02 / 0.01 = 2 steps.
    // The new step must therefore be set before that frame's fixed updates are worked out.
    EXPECT_EQ(Count("Board", "FixedUpdate"), 2);
    // The survivor follows the new scene's step as well, not the one it was loaded under.
    EXPECT_EQ(Count("Music", "FixedUpdate"), 2);

    // A reference between two root objects of the scene file.
    ASSERT_NE(rt.Find("Board"), nullptr);
    auto* board = rt.Find("Board")->GetComponent<HookRecorder>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(rt.Find("Flag"), nullptr);
    EXPECT_EQ(board->target.get(), rt.Find("Flag"));
    EXPECT_TRUE(board->awakeSawTarget);

    // Back to the menu: the default step again, and the survivor still alone.
    rt.LoadScene(0);
    // Five recorders are expected after this frame: the surviving Music and Track, plus a new
    // Title, Music and Track from the menu file. Board is gone with the level.
    rt.Frame(0.02f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    // The menu brings its own Music again, beside the survivor.
    EXPECT_EQ(rt.FindAll<HookRecorder>().size(), 5u);
    // Find by name could return either Music now, so the old reference is what proves that the
    // first one is still alive.
    ASSERT_TRUE(musicRef);
    EXPECT_EQ(rt.Find("Board"), nullptr);
}

// Requests queue up in order instead of the last one replacing the others. A single Frame carries
// out both, with a notification for each.
TEST_F(CoreScene, TwoLoadsInOneFrameLoadTwice) {
    engine::SceneLoader::Install(rt, "scenes/build.json");
    rt.LoadScene(0);
    rt.LoadScene(1);
    rt.Frame(0.02f);
    EXPECT_THAT(loaded, ElementsAre(0, 1));
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_EQ(Count("Title", "Awake"), 1);
    // The menu was really built and woken, then torn down by the second load within the same
    // frame.
    EXPECT_EQ(Count("Title", "OnDestroy"), 1);
    EXPECT_EQ(Count("Title", "Start"), 0);  // gone before its first frame
    EXPECT_EQ(rt.Find("Title"), nullptr);
    EXPECT_NE(rt.Find("Board"), nullptr);
    EXPECT_EQ(Count("Board", "Start"), 1);
    EXPECT_FALSE(rt.HasPendingSceneLoad());

    // Again, the same scene twice.
    loaded.clear();
    HookRecorder::Log().clear();
    rt.LoadScene(1);
    rt.LoadScene(1);
    rt.Frame(0.02f);
    EXPECT_THAT(loaded, ElementsAre(1, 1));
    // Loading the active scene again is not skipped: each request builds a fresh Board.
    EXPECT_EQ(Count("Board", "Awake"), 2);
    EXPECT_EQ(Count("Board", "OnDestroy"), 2);  // the old level's and the first new one's
    EXPECT_EQ(rt.FindAll<HookRecorder>().size(), 1u);
}

TEST_F(CoreScene, AnIndexOutsideTheBuildListIsReportedAndChangesNothing) {
    engine::SceneLoader::Install(rt, "scenes/build.json");
    rt.LoadScene(0);
    rt.Frame(0.02f);
    std::vector<std::string> errors;
    engine::Subscription sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    // With two scenes in the list, 2 is the first index past the end and -1 the first below it.
    // The sink stays connected through the requests and the frame, so the count holds at whichever
    // point the errors are raised.
    rt.LoadScene(2);
    rt.LoadScene(-1);
    rt.Frame(0.02f);
    sink.Reset();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_NE(rt.Find("Title"), nullptr);
    EXPECT_THAT(loaded, ElementsAre(0));
}

TEST_F(CoreScene, ALoadAskedForDuringAFrameHappensAtTheNextOne) {
    engine::SceneLoader::Install(rt, "scenes/build.json");
    rt.LoadScene(0);
    rt.Frame(0.02f);
    ASSERT_NE(rt.Find("Title"), nullptr);
    auto* title = rt.Find("Title")->GetComponent<HookRecorder>();
    // The action is set after the first frame, so it first runs in the second one, in the middle
    // of the updates. The third frame swaps scenes before Title could update and ask again.
    title->actions["Update"] = [](HookRecorder& self) { self.runtime().LoadScene(1); };
    rt.Frame(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 0);  // the frame that asked finishes on the old scene
    EXPECT_TRUE(rt.HasPendingSceneLoad());
    rt.Frame(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_NE(rt.Find("Board"), nullptr);
}

TEST_F(CoreScene, ASceneThatFailsToBuildLeavesNothingAndIsReported) {
    dir.Write("scenes/broken-build.json", R"({"scenes": ["scenes/menu.json", "scenes/broken.json"]})");
    // Valid JSON with known component types; only the target leads nowhere, which shows up when
    // the references are resolved. Fine has no fault of its own and is there to show that the
    // whole scene is dropped.
    dir.Write("scenes/broken.json", R"({"objects": [
        {"name": "Fine", "components": [{"type": "HookRecorder", "label": "Fine"}]},
        {"name": "Broken", "components": [{"type": "HookRecorder", "label": "Broken", "target": "Nowhere"}]}
    ]})");
    std::vector<std::string> errors;
    engine::Subscription sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    engine::SceneLoader::Install(rt, "scenes/broken-build.json");  // well-formed: found when built
    rt.LoadScene(0);
    rt.Frame(0.02f);
    // Gives the failed load something to keep, so the object count below can tell survivors from
    // leftovers: Music and Track make 2.
    rt.MarkSurvivesLoads(rt.Find("Music"));
    rt.LoadScene(1);
    rt.Frame(0.02f);
    sink.Reset();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("assets/scenes/broken.json"));
    EXPECT_THAT(errors[0], HasSubstr("target"));
    EXPECT_THAT(errors[0], HasSubstr("Nowhere"));
    EXPECT_EQ(rt.Find("Fine"), nullptr);
    EXPECT_EQ(rt.Find("Broken"), nullptr);
    // Nothing is woken until the whole scene has been built, so no hook of a half-made scene runs.
    EXPECT_EQ(Count("Fine", "Awake"), 0);
    EXPECT_EQ(rt.objectCount(), 2u);         // the survivor and its child
    EXPECT_THAT(loaded, ElementsAre(0, 1));  // the game goes on
    rt.LoadScene(0);
    rt.Frame(0.02f);
    EXPECT_NE(rt.Find("Title"), nullptr);
}

// Unlike a bad reference, these faults are found by Install itself, before any scene is asked for.
TEST_F(CoreScene, BadBuildListsAndScenesAreDataErrors) {
    struct Case {
        const char* file;
        const char* json;
        const char* errorFile;
        const char* text;
    };
    // Each error is expected under the build list's name even when the fault lies in a scene it
    // lists; the text then points to the detail.
    const Case cases[] = {
        {"scenes/b1.json", R"({"scenes": ["scenes/missing.json"]})", "assets/scenes/b1.json", "missing.json"},
        {"scenes/b2.json", R"({"list": []})", "assets/scenes/b2.json", "scenes"},
        {"scenes/b3.json", R"({"scenes": ["scenes/s3.json"]})", "assets/scenes/b3.json", "unknown component type"},
        {"scenes/b4.json", R"({"scenes": ["../outside.json"]})", "assets/scenes/b4.json", ".."},
        {"scenes/b5.json", R"({"scenes": ["scenes/s5.json"]})", "assets/scenes/b5.json", "settings.fixedStep"},
        {"scenes/b6.json", R"({"scenes": ["scenes/s6.json"]})", "assets/scenes/b6.json", "settings.fixedStep"},
        {"scenes/b7.json", R"({"scenes": ["scenes/s7.json"]})", "assets/scenes/b7.json",
         "objects[0].children[0].colour"},
        // A step so long it never runs (it turns infinite in floats).
        {"scenes/b8.json", R"({"scenes": ["scenes/s8.json"]})", "assets/scenes/b8.json", "settings.fixedStep"},
    };
    // 1e300 is a valid double, but the largest float is about 3.4e38.
    dir.Write("scenes/s8.json", R"({"settings": {"fixedStep": 1e300}, "objects": []})");
    dir.Write("scenes/s5.json", R"({"settings": {"fixedStep": "fast"}, "objects": []})");
    dir.Write("scenes/s6.json", R"({"settings": {"fixedStep": 0}, "objects": []})");
    dir.Write("scenes/s7.json", R"({"objects": [{"name": "A", "children": [{"colour": 2}]}]})");
    dir.Write("scenes/s3.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.Write(c.file, c.json);
        try {
            engine::SceneLoader::Install(rt, c.file);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), c.errorFile);
            EXPECT_THAT(e.what(), HasSubstr(c.text));
        }
    }
    // Checking the listed scenes must not create their objects in the runtime.
    EXPECT_EQ(rt.objectCount(), 0u);
}

}  // namespace
