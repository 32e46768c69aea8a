// Object and component references: empty once their target is destroyed, and
// never reading a newer object that took over the same slot.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/core/Runtime.h"

using coretest::AddRecorder;
using coretest::HookRecorder;

namespace {

class CoreRef : public ::testing::Test {
protected:
    void SetUp() override { HookRecorder::Log().clear(); }
    engine::Runtime rt;
};

TEST_F(CoreRef, ReferencesReadTheirTargetWhileItLives) {
    engine::GameObject* o = rt.CreateObject("O");
    HookRecorder* c = AddRecorder(o, "C");
    const engine::ObjectRef ref = o->ref();
    const engine::Ref<HookRecorder> cref(c);
    const engine::Ref<engine::Component> base = cref;  // to a base type
    EXPECT_EQ(ref.get(), o);
    EXPECT_EQ(cref.get(), c);
    EXPECT_EQ(base.get(), static_cast<engine::Component*>(c));
    EXPECT_TRUE(cref == base);
    EXPECT_FALSE(engine::ObjectRef());
    EXPECT_FALSE(engine::Ref<HookRecorder>(nullptr));
}

// Destroyed deferred or at once, the references go empty; the freed slot is
// then reused by a new object, which the old references must not read.
class CoreRefReuse : public CoreRef, public ::testing::WithParamInterface<bool> {};

TEST_P(CoreRefReuse, EmptyAfterDestructionAndNeverAliasAReusedSlot) {
    const bool immediate = GetParam();
    engine::GameObject* o = rt.CreateObject("Old");
    HookRecorder* c = AddRecorder(o, "Old");
    const engine::ObjectRef ref = o->ref();
    const engine::Ref<HookRecorder> cref(c);
    const engine::HandleId oldObject = ref.id(), oldComponent = cref.id();
    rt.Frame(0.02f);

    if (immediate) {
        rt.DestroyImmediate(o);
    } else {
        rt.Destroy(o);
        EXPECT_TRUE(ref);
        rt.Frame(0.02f);
    }
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(cref.get(), nullptr);

    engine::GameObject* fresh = rt.CreateObject("New");
    HookRecorder* freshComp = AddRecorder(fresh, "New");
    // The new object sits in the slot the old one had, with a newer generation.
    ASSERT_EQ(fresh->handle().index, oldObject.index);
    ASSERT_EQ(freshComp->handle().index, oldComponent.index);
    EXPECT_NE(fresh->handle().generation, oldObject.generation);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(ref == fresh->ref());
    EXPECT_FALSE(cref == freshComp);
    rt.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreRefReuse, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Immediate" : "Deferred"; });

TEST_F(CoreRef, ComponentReferenceEmptiesWithItsObjectAndAlone) {
    engine::GameObject* o = rt.CreateObject("O");
    const engine::Ref<HookRecorder> a(AddRecorder(o, "A"));
    const engine::Ref<HookRecorder> b(AddRecorder(o, "B"));
    rt.DestroyImmediate(a.get());
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(o->ref());
    rt.Destroy(o);
    rt.Frame(0.02f);
    EXPECT_FALSE(b);
}

TEST(CoreRefLifetime, ReferencesOutliveTheRuntime) {
    HookRecorder::Log().clear();
    engine::ObjectRef ref;
    engine::Ref<HookRecorder> cref;
    {
        engine::Runtime rt;
        engine::GameObject* o = rt.CreateObject("Keeper");
        rt.MarkSurvivesLoads(o);  // the runtime tears down survivors too
        ref = o->ref();
        cref = engine::Ref<HookRecorder>(AddRecorder(o, "K"));
        rt.Frame(0.02f);
    }
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    ASSERT_FALSE(HookRecorder::HooksOf("K").empty());
    EXPECT_EQ(HookRecorder::HooksOf("K").back(), "OnDestroy");
}

}  // namespace
