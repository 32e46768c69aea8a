// Deferred and immediate destruction: what stays readable, what goes with a
// parent, which hooks run, and components destroying their own object.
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

constexpr float kFrame = 0.02f;

class CoreDestroy : public ::testing::Test {
protected:
    // The log is static and outlives a test; entries left by an earlier one would spoil the counts
    // and orders below.
    void SetUp() override { HookRecorder::Log().clear(); }
    // Counts the entries since the log was last cleared, so a test that clears midway counts only
    // what came later. Each comparison adds 0 or 1.
    int Count(const std::string& label, const std::string& hook) {
        int n = 0;
        for (const auto& h : HookRecorder::HooksOf(label)) n += h == hook;
        return n;
    }
    // One runtime may exist at a time, so tests use this one, made anew for each test, and do not
    // create their own.
    engine::Runtime rt;
};

TEST_F(CoreDestroy, DeferredDestroyKeepsTheObjectReadableUntilTheEndOfTheFrame) {
    engine::GameObject* victim = rt.CreateObject("Victim");
    HookRecorder* victimComp = AddRecorder(victim, "V");
    engine::GameObject* child = rt.CreateObject("VictimChild", &victim->transform());
    AddRecorder(child, "VC");
    // References are taken while the objects live. After the destruction the raw pointers must not
    // be followed, whereas a reference can still be asked and turns false.
    const engine::ObjectRef victimRef = victim->ref();
    const engine::ObjectRef childRef = child->ref();
    const engine::Ref<HookRecorder> compRef(victimComp);

    // Set inside the frame and checked after it, so the test also fails if the LateUpdate callback
    // never runs.
    bool sawInLateUpdate = false;
    int frame = 0;
    AddRecorder(rt.CreateObject("Killer"), "K",
                {{"Update",
                  [&](HookRecorder& self) {
                      // The first frame passes undisturbed; the destruction comes in the second,
                      // when all the objects have been through a whole frame.
                      if (++frame != 2) return;
                      self.runtime().Destroy(victimRef.get());
                      // Same frame: still there, and flagged.
                      ASSERT_TRUE(victimRef);
                      EXPECT_TRUE(victimRef->IsDestroyed());
                      // Only the parent was passed to Destroy, yet the child is flagged at once
                      // too.
                      EXPECT_TRUE(childRef->IsDestroyed());
                      EXPECT_EQ(victimRef->name(), "Victim");
                      // Find still returns an object that is flagged as destroyed.
                      EXPECT_EQ(self.runtime().Find("VictimChild"), childRef.get());
                  }},
                 {"LateUpdate", [&](HookRecorder&) {
                      // frame was raised in this frame's Update, so 2 means the same frame as the
                      // destruction. The label is read last, once compRef is known to hold.
                      if (frame == 2) sawInLateUpdate = victimRef && childRef && compRef && compRef->label == "V";
                  }}});
    rt.Frame(kFrame);
    // Drops the hooks of the first frame, so the log below belongs to the second alone.
    HookRecorder::Log().clear();
    rt.Frame(kFrame);

    EXPECT_TRUE(sawInLateUpdate);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(rt.Find("Victim"), nullptr);
    EXPECT_EQ(rt.Find("VictimChild"), nullptr);
    // The killer is the one object left.
    EXPECT_EQ(rt.objectCount(), 1u);
    // Hooks of the tree at the end of the frame, after the last LateUpdate.
    const auto& log = HookRecorder::Log();
    // Stepping back four entries from the end is valid only if there are that many, so a shorter
    // log stops the test here.
    ASSERT_GE(log.size(), 4u);
    // The tree is walked twice, parent before child: OnDisable for all of it, then OnDestroy. No
    // object gets OnDestroy while another of the tree still waits for OnDisable.
    EXPECT_THAT(std::vector<std::string>(log.end() - 4, log.end()),
                ElementsAre("V.OnDisable", "VC.OnDisable", "V.OnDestroy", "VC.OnDestroy"));

    HookRecorder::Log().clear();
    // One more frame shows that nothing of the tree stayed behind to be called or destroyed again.
    rt.Frame(kFrame);
    EXPECT_THAT(HookRecorder::HooksOf("V"), IsEmpty());
    EXPECT_THAT(HookRecorder::HooksOf("VC"), IsEmpty());
}

TEST_F(CoreDestroy, DestroyingAParentTakesTheWholeTree) {
    engine::GameObject* root = rt.CreateObject("Root");
    engine::GameObject* mid = rt.CreateObject("Mid", &root->transform());
    engine::GameObject* leaf = rt.CreateObject("Leaf", &mid->transform());
    AddRecorder(leaf, "L");
    engine::GameObject* bystander = rt.CreateObject("Bystander");
    // mid has no component and so leaves no hooks in the log; its reference is the way to see that
    // it went.
    const engine::ObjectRef midRef = mid->ref(), leafRef = leaf->ref();
    rt.Frame(kFrame);

    rt.Destroy(root);
    rt.Destroy(leaf);  // already going with its root: once only
    rt.Frame(kFrame);
    EXPECT_FALSE(midRef);
    EXPECT_FALSE(leafRef);
    EXPECT_EQ(Count("L", "OnDestroy"), 1);
    EXPECT_EQ(rt.objectCount(), 1u);
    // Must hold before roots()[0] is read.
    ASSERT_EQ(rt.roots().size(), 1u);
    EXPECT_EQ(rt.roots()[0], bystander);
}

TEST_F(CoreDestroy, DestroyingAChildDetachesItFromItsParent) {
    engine::GameObject* root = rt.CreateObject("Root");
    engine::GameObject* a = rt.CreateObject("A", &root->transform());
    engine::GameObject* b = rt.CreateObject("B", &root->transform());
    rt.Destroy(a);
    // The child leaves its parent's list when the frame ends, not in the Destroy call.
    rt.Frame(kFrame);
    ASSERT_EQ(root->transform().childCount(), 1u);
    // b was child 1 and moves up to 0 when a goes.
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(root->transform().Find("A"), nullptr);
}

TEST_F(CoreDestroy, DestroyImmediateEmptiesReferencesAtOnceAndRunsTheHooks) {
    // The killer comes first in the frame: the victim gets no Update once destroyed.
    engine::GameObject* killer = rt.CreateObject("Killer");
    // Made after the killer, whose Update therefore runs first in the frame.
    engine::GameObject* victim = rt.CreateObject("Victim");
    HookRecorder* comp = AddRecorder(victim, "V");
    engine::GameObject* child = rt.CreateObject("Child", &victim->transform());
    AddRecorder(child, "VC");
    const engine::ObjectRef victimRef = victim->ref(), childRef = child->ref();
    const engine::Ref<HookRecorder> compRef(comp);

    int frame = 0;
    AddRecorder(killer, "K", {{"Update", [&](HookRecorder& self) {
                                   if (++frame != 2) return;
                                   // "kill" and "after" bracket the call in the log, so hooks
                                   // between them ran inside DestroyImmediate.
                                   HookRecorder::Log().push_back("kill");
                                   self.runtime().DestroyImmediate(victimRef.get());
                                   // Checked within the same Update: the references are empty as
                                   // soon as the call returns, with no wait for the end of the
                                   // frame.
                                   EXPECT_FALSE(victimRef);
                                   EXPECT_FALSE(childRef);
                                   EXPECT_FALSE(compRef);
                                   EXPECT_EQ(self.runtime().Find("Child"), nullptr);
                                   HookRecorder::Log().push_back("after");
                               }}});
    rt.Frame(kFrame);
    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    const auto& log = HookRecorder::Log();
    const auto kill = std::find(log.begin(), log.end(), "kill");
    ASSERT_NE(kill, log.end());
    // Six entries: the two marks with the four hooks of the two victims between them, in the same
    // order as for a deferred destruction.
    EXPECT_THAT(std::vector<std::string>(kill, kill + 6),
                ElementsAre("kill", "V.OnDisable", "VC.OnDisable", "V.OnDestroy", "VC.OnDestroy", "after"));
    // Nothing of the victim after it is gone; the frame goes on for the others.
    EXPECT_EQ(std::count_if(kill, log.end(), [](const std::string& l) { return l.rfind("V", 0) == 0; }), 4);
    // The killer still gets its LateUpdate, so the frame was not cut short by the destruction
    // inside it.
    EXPECT_EQ(log.back(), "K.LateUpdate");
    EXPECT_EQ(rt.objectCount(), 1u);
    rt.Frame(kFrame);
    // The log was not cleared since the kill, so a second OnDestroy in this extra frame would make
    // the count 2.
    EXPECT_EQ(Count("V", "OnDestroy"), 1);
}

TEST_F(CoreDestroy, DestroyThenDestroyImmediateRunsTheHooksOnce) {
    engine::GameObject* o = rt.CreateObject("O");
    AddRecorder(o, "O");
    rt.Frame(kFrame);
    // This request is still waiting when the immediate one comes. The end of the frame must then
    // find nothing left to do for the object.
    rt.Destroy(o);
    rt.DestroyImmediate(o);
    rt.DestroyImmediate(o);
    rt.Frame(kFrame);
    // The log holds every hook since the start of the test, so 1 covers the calls and the frame
    // after them.
    EXPECT_EQ(Count("O", "OnDisable"), 1);
    EXPECT_EQ(Count("O", "OnDestroy"), 1);
    EXPECT_EQ(rt.objectCount(), 0u);
}

// A hook of a tree that is being destroyed asks for some of it, or for an
// ancestor, to be destroyed at once: every object still goes exactly once.
struct ReentryCase {
    const char* name;
    const char* hook;    // the child's hook that asks
    bool deferredFirst;  // the tree was destroyed deferred (hooks at the end of the frame)
    bool hitsAncestor;   // the hook destroys the grandparent, not the dying tree
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ReentryCase& c, std::ostream* os) {
    *os << c.name;
}
// Takes the runtime, the log clearing and Count from CoreDestroy and adds the parameter.
class CoreDestroyReentry : public CoreDestroy, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(CoreDestroyReentry, HooksOfADyingTreeDestroyingAgain) {
    const auto& c = GetParam();
    // Three levels: the test destroys the middle one, and the hook comes from the lowest, so there
    // is an ancestor outside the dying tree to ask for.
    engine::GameObject* grand = rt.CreateObject("Grand");
    AddRecorder(grand, "G");
    engine::GameObject* parent = rt.CreateObject("Parent", &grand->transform());
    AddRecorder(parent, "P");
    engine::GameObject* child = rt.CreateObject("Child", &parent->transform());
    const engine::ObjectRef grandRef = grand->ref(), parentRef = parent->ref(), childRef = child->ref();
    AddRecorder(child, "C", {{c.hook, [&](HookRecorder& self) {
                                  if (c.hitsAncestor) {
                                      // The grandparent was not being destroyed, but it holds the
                                      // tree that is. Taking it down reaches P and C again, and
                                      // they must not get their hooks twice.
                                      self.runtime().DestroyImmediate(grandRef.get());
                                  } else {
                                      // Both objects are already on their way out: first the root
                                      // of the dying tree, then the hook's own object.
                                      self.runtime().DestroyImmediate(parentRef.get());
                                      self.runtime().DestroyImmediate(&self.gameObject());
                                  }
                              }}});
    rt.Frame(kFrame);
    if (c.deferredFirst) {
        rt.Destroy(parent);
        // The deferred hooks run in this frame, so both branches arrive at the checks with the
        // destruction finished.
        rt.Frame(kFrame);
    } else {
        rt.DestroyImmediate(parent);
    }
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // The grandparent survives exactly when the hook left it alone.
    EXPECT_EQ(static_cast<bool>(grandRef), !c.hitsAncestor);
    for (const char* label : {"P", "C"}) {
        // Exactly one, so a hook that is skipped because of the nested call fails just as a
        // repeated one does.
        EXPECT_EQ(Count(label, "OnDisable"), 1) << label;
        EXPECT_EQ(Count(label, "OnDestroy"), 1) << label;
    }
    EXPECT_EQ(Count("G", "OnDestroy"), c.hitsAncestor ? 1 : 0);
    // When the ancestor was hit, grand points to a destroyed object and must not be read.
    if (!c.hitsAncestor) {
        EXPECT_EQ(grand->transform().childCount(), 0u);
    }
    // Either the grandparent is left alone in the scene, or nothing is.
    EXPECT_EQ(rt.objectCount(), c.hitsAncestor ? 0u : 1u);
    // A destruction still queued by the nested calls would show up as a second hook in this frame.
    rt.Frame(kFrame);
    EXPECT_EQ(Count("C", "OnDestroy"), 1);
    EXPECT_EQ(Count("G", "OnDestroy"), c.hitsAncestor ? 1 : 0);
}

// The values are name, hook, deferredFirst and hitsAncestor. The name also becomes part of the
// test's name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Core, CoreDestroyReentry,
                         ::testing::Values(ReentryCase{"SameTreeFromOnDisable", "OnDisable", false, false},
                                           ReentryCase{"SameTreeFromOnDestroy", "OnDestroy", false, false},
                                           ReentryCase{"SameTreeAtTheEndOfTheFrame", "OnDestroy", true, false},
                                           ReentryCase{"AncestorFromOnDisable", "OnDisable", false, true},
                                           ReentryCase{"AncestorFromOnDestroy", "OnDestroy", false, true},
                                           ReentryCase{"AncestorAtTheEndOfTheFrame", "OnDestroy", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreDestroy, DestroyingAComponentLeavesItsObject) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* a = AddRecorder(o, "A");
    HookRecorder* b = AddRecorder(o, "B");
    const engine::Ref<HookRecorder> aRef(a), bRef(b);
    rt.Frame(kFrame);
    // Passing a component, not an object, destroys that component alone; like an object it stays
    // until the frame ends.
    rt.Destroy(a);
    EXPECT_TRUE(aRef);  // until the end of the frame
    rt.Frame(kFrame);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(Count("A", "OnDestroy"), 1);
    // The immediate form needs no frame: the reference is empty and OnDestroy is logged on return.
    rt.DestroyImmediate(b);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(Count("B", "OnDestroy"), 1);
    EXPECT_TRUE(o->ref());
    // Both recorders must be gone from the object's own list as well, not just from their
    // references.
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(o->GetComponent<HookRecorder>(), nullptr);
    // The object without components must still get through a frame.
    rt.Frame(kFrame);
}

// A component destroys its own object from its Update.
class CoreDestroySelf : public CoreDestroy, public ::testing::WithParamInterface<bool> {};

TEST_P(CoreDestroySelf, FromItsOwnUpdate) {
    const bool immediate = GetParam();
    engine::GameObject* o = rt.CreateObject("Self");
    engine::GameObject* child = rt.CreateObject("Child", &o->transform());
    // The child's recorder is added before the parent's, which decides the order of their updates
    // in the log checked below.
    AddRecorder(child, "C");
    const engine::ObjectRef ref = o->ref();
    int frame = 0;
    bool readableAfter = false;
    AddRecorder(o, "S", {{"Update", [&](HookRecorder& self) {
                              // The object destroys itself in its second Update, after one whole
                              // frame of normal life.
                              if (++frame != 2) return;
                              if (immediate)
                                  self.runtime().DestroyImmediate(&self.gameObject());
                              else
                                  self.runtime().Destroy(&self.gameObject());
                              // The component itself is still memory we may touch in this call.
                              readableAfter = self.label == "S";
                              // Marks the point where the destroying call has come back, so hooks
                              // run inside it can be told from later ones.
                              HookRecorder::Log().push_back("returned");
                          }}});
    rt.Frame(kFrame);
    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    EXPECT_TRUE(readableAfter);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Count("S", "OnDestroy"), 1);
    EXPECT_EQ(Count("C", "OnDestroy"), 1);
    // Deferred: the frame goes on for the tree, whose hooks come at its end;
    // immediate: the hooks run inside the call, and nothing follows.
    const auto& log = HookRecorder::Log();
    // The recorder logs its hook before it runs the callback, so everything the callback causes
    // stands after this entry.
    const auto update = std::find(log.begin(), log.end(), "S.Update");
    // Must hold before update + 1 below: stepping past the end of the log is not allowed.
    ASSERT_NE(update, log.end());
    const std::vector<std::string> rest(update + 1, log.end());
    // C.Update is in neither list because it ran before S.Update. LateUpdate likewise has C first,
    // as its recorder was added first, while the destruction hooks go parent first, so S leads
    // there.
    if (immediate)
        EXPECT_THAT(rest, ElementsAre("S.OnDisable", "C.OnDisable", "S.OnDestroy", "C.OnDestroy", "returned"));
    else
        EXPECT_THAT(rest, ElementsAre("returned", "C.LateUpdate", "S.LateUpdate", "S.OnDisable", "C.OnDisable",
                                      "S.OnDestroy", "C.OnDestroy"));
    HookRecorder::Log().clear();
    rt.Frame(kFrame);
    // The log was cleared just before, so any hook of the destroyed pair in this frame would show.
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());
    EXPECT_EQ(rt.objectCount(), 0u);
}

// false is the deferred run and true the immediate one; the lambda turns them into readable test
// names.
INSTANTIATE_TEST_SUITE_P(Core, CoreDestroySelf, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Immediate" : "Deferred"; });

}  // namespace
