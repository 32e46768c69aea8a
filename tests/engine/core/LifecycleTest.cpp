// The order of component hooks across a parent and a child, waking on first
// activation, Start before the first frame hook, and no frame hooks while inactive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "HookRecorder.h"
#include "engine/core/Runtime.h"

using coretest::AddRecorder;
using coretest::HookRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The exact lists below rely on this length: a frame of 0.04 would log FixedUpdate twice, one of
// 0.01 might not log it at all.
constexpr float kFrame = 0.02f;  // one fixed step per frame at the default step

class CoreLifecycle : public ::testing::Test {
protected:
    // The log is a function static that outlives each test, while the runtime is built anew for
    // each. Entries left by an earlier test would break the exact matches.
    void SetUp() override { HookRecorder::Log().clear(); }
    engine::Runtime rt;
};

TEST_F(CoreLifecycle, ParentAndChildHooksRunInFrameOrder) {
    engine::GameObject* parent = rt.CreateObject("Parent");
    AddRecorder(parent, "P");
    engine::GameObject* child = rt.CreateObject("Child", &parent->transform());
    AddRecorder(child, "C");
    // No frame has run yet: adding a component to an active object wakes and enables it inside the
    // call. Start is still missing because it waits for a frame.
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"));

    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    // Each phase visits both objects before the next phase begins, so C.Start comes before
    // P.FixedUpdate.
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("P.Start", "C.Start", "P.FixedUpdate", "C.FixedUpdate", "P.Update",
                                                 "C.Update", "P.LateUpdate", "C.LateUpdate"));

    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::Log(),
                ElementsAre("P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"));

    HookRecorder::Log().clear();
    // Only the parent is named; the child goes with it.
    rt.Destroy(parent);
    rt.Frame(kFrame);
    // Destroyed objects still get this frame's hooks; the hooks of the whole
    // tree come at its end, every OnDisable before any OnDestroy.
    EXPECT_THAT(HookRecorder::Log(),
                ElementsAre("P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate",
                            "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));

    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());
}

TEST_F(CoreLifecycle, FixedUpdateRunsOncePerAccumulatedStep) {
    AddRecorder(rt.CreateObject("O"), "O");
    rt.Frame(0.05f);  // two whole steps of 0.02, 0.01 carried over
    rt.Frame(0.03f);  // 0.04 accumulated: two more
    rt.Frame(0.01f);  // none
    int fixed = 0;
    // The comparison adds 1 or 0, so the sum counts the steps: 2 + 2 + 0 over the three frames.
    for (const auto& h : HookRecorder::HooksOf("O")) fixed += h == "FixedUpdate";
    EXPECT_EQ(fixed, 4);
}

TEST_F(CoreLifecycle, AwakeWaitsForTheFirstActivation) {
    engine::GameObject* parent = rt.CreateObject("Parent");
    // Deactivated before any recorder is added, since a recorder added under an active parent
    // would wake at once.
    parent->SetActive(false);
    engine::GameObject* self = rt.CreateObject("Self");
    self->SetActive(false);
    AddRecorder(self, "S");
    engine::GameObject* child = rt.CreateObject("Child", &parent->transform());
    AddRecorder(child, "C");  // active itself, but under an inactive parent

    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());

    self->SetActive(true);
    // SetActive wakes the component before it returns, with no frame in between.
    EXPECT_THAT(HookRecorder::HooksOf("S"), ElementsAre("Awake", "OnEnable"));
    EXPECT_THAT(HookRecorder::HooksOf("C"), IsEmpty());
    parent->SetActive(true);
    EXPECT_THAT(HookRecorder::HooksOf("C"), ElementsAre("Awake", "OnEnable"));

    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    // Start was held back at activation and runs now, ahead of the first FixedUpdate.
    EXPECT_THAT(HookRecorder::HooksOf("S"), ElementsAre("Start", "FixedUpdate", "Update", "LateUpdate"));
    EXPECT_THAT(HookRecorder::HooksOf("C"), ElementsAre("Start", "FixedUpdate", "Update", "LateUpdate"));

    // Deactivating and activating again re-enables; it never wakes or starts twice.
    HookRecorder::Log().clear();
    self->SetActive(false);
    self->SetActive(true);
    rt.Frame(kFrame);
    // The first two entries come from the SetActive calls themselves, the other three from the
    // frame.
    EXPECT_THAT(HookRecorder::HooksOf("S"),
                ElementsAre("OnDisable", "OnEnable", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(CoreLifecycle, NeverActivatedObjectIsDestroyedWithoutHooks) {
    engine::GameObject* o = rt.CreateObject("Sleeper");
    o->SetActive(false);
    AddRecorder(o, "S");
    rt.Frame(kFrame);
    // Destruction is deferred, so the frame after this call is what removes the object and brings
    // the count to 0. A component that never woke gets neither OnDisable nor OnDestroy.
    rt.Destroy(o);
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());
    EXPECT_EQ(rt.objectCount(), 0u);
}

// A component created from inside another component's hook gets its Start
// before any frame hook of its own.
class CoreLifecycleSpawn : public CoreLifecycle, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoreLifecycleSpawn, StartComesBeforeTheFirstFrameHook) {
    const std::string hook = GetParam();
    bool spawned = false;
    AddRecorder(rt.CreateObject("Spawner"), "Spawner", {{hook, [&](HookRecorder& self) {
                                                             // The hook may run again in later frames. A second
                                                             // "N" would mix its lines with those of the first,
                                                             // as HooksOf selects by label alone.
                                                             if (spawned) return;
                                                             spawned = true;
                                                             AddRecorder(self.runtime().CreateObject("New"), "N");
                                                             HookRecorder::Log().push_back("spawned");
                                                         }}});
    // The spawn happens in the first frame, which leaves two full frames for the counts at the
    // end.
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    ASSERT_TRUE(spawned);

    const auto hooks = HookRecorder::HooksOf("N");
    ASSERT_GE(hooks.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(hooks.begin(), hooks.begin() + 3), ElementsAre("Awake", "OnEnable", "Start"));
    // Created and woken at once, inside the spawner's hook.
    const auto& log = HookRecorder::Log();
    const auto at = std::find(log.begin(), log.end(), "Spawner." + hook);
    ASSERT_NE(at, log.end());
    // The recorder logs its hook before it runs the action, so the entry right after the spawner's
    // is the first thing the action caused.
    EXPECT_EQ(*(at + 1), "N.Awake");
    // It then gets every frame hook on the following frames.
    int updates = 0, lateUpdates = 0, fixed = 0;
    for (const auto& h : hooks) {
        updates += h == "Update";
        lateUpdates += h == "LateUpdate";
        fixed += h == "FixedUpdate";
    }
    // A lower bound, because a component spawned early in a frame may also get the later phases of
    // that same frame. The two full frames after it give at least 2 of each.
    EXPECT_GE(updates, 2);
    EXPECT_GE(lateUpdates, 2);
    EXPECT_GE(fixed, 2);
}

// Each name serves as key into the recorder's actions and as suffix in the log, so it must be
// spelled as the recorder spells it. With any other name nothing would spawn and the test would
// stop at its check of the flag.
INSTANTIATE_TEST_SUITE_P(Core, CoreLifecycleSpawn, ::testing::Values("Start", "FixedUpdate", "Update", "LateUpdate"));

TEST_F(CoreLifecycle, InactiveOrDisabledComponentsGetNoFrameHooks) {
    engine::GameObject* parent = rt.CreateObject("Parent");
    AddRecorder(parent, "P");
    engine::GameObject* child = rt.CreateObject("Child", &parent->transform());
    AddRecorder(child, "C");
    engine::GameObject* other = rt.CreateObject("Other");
    HookRecorder* disabled = AddRecorder(other, "D");
    // This frame uses up every Start, so the lists after reactivation can show that none comes
    // again.
    rt.Frame(kFrame);

    HookRecorder::Log().clear();
    parent->SetActive(false);
    disabled->SetEnabled(false);
    // C is disabled through its parent, while D is switched off as a component and its object
    // stays active.
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("P.OnDisable", "C.OnDisable", "D.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag, which is why activating the parent alone brings it back.
    EXPECT_TRUE(child->activeSelf());

    HookRecorder::Log().clear();
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    rt.SendApplicationPause(true);
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());

    parent->SetActive(true);
    disabled->SetEnabled(true);
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::HooksOf("C"), ElementsAre("OnEnable", "FixedUpdate", "Update", "LateUpdate"));
    EXPECT_THAT(HookRecorder::HooksOf("D"), ElementsAre("OnEnable", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(CoreLifecycle, ReparentingFollowsTheNewParentsActiveState) {
    engine::GameObject* shelf = rt.CreateObject("Shelf");
    shelf->SetActive(false);
    engine::GameObject* o = rt.CreateObject("O");
    AddRecorder(o, "O");
    engine::GameObject* fresh = rt.CreateObject("Fresh", &shelf->transform());
    AddRecorder(fresh, "F");  // never woken under the inactive shelf
    rt.Frame(kFrame);

    HookRecorder::Log().clear();
    // Moving under an inactive parent disables the component within the call, though the object's
    // own flag was not touched.
    o->transform().SetParent(&shelf->transform());
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("O.OnDisable"));
    rt.Frame(kFrame);
    // The log was not cleared before the frame, so the same single entry means no frame hook ran
    // and OnDisable did not repeat.
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("O.OnDisable"));

    HookRecorder::Log().clear();
    o->transform().SetParent(nullptr);
    fresh->transform().SetParent(nullptr);
    // O had woken before and is only enabled again, while F leaves the inactive shelf for the
    // first time and wakes first.
    EXPECT_THAT(HookRecorder::Log(), ElementsAre("O.OnEnable", "F.Awake", "F.OnEnable"));
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::HooksOf("F"),
                ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

}  // namespace
