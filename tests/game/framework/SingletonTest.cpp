/*
 * Checks two kinds of manager lookup against a running engine world. Keeper stands for the kind
 * whose Instance() makes an object when none exists and whose object outlives scene loads;
 * PaletteManager is the kind that is only found, and it goes with its scene. The fixture's Scene()
 * installs a one-entry build list and the function that fills the scene, so it has to come before
 * LoadScene(0). The tests run a Frame after a load before they look at the result.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "framework/SingletonInstance.h"
#include "framework/SingletonMB.h"
#include "presentation/PaletteManager.h"

namespace {
struct Keeper : SingletonInstance<Keeper> {
    int value = 0;
    int awakes = 0;
    template <class F>
    static void Reflect(F& f) {
        // Lets scene data set the field: the last Keeper test places one with "value": 5 in JSON.
        // The awakes counter is left out, so data cannot touch it.
        f("value", &Keeper::value);
    }
    void Awake() override {
        // The override replaces the base hook, so the base must be called by hand, or the
        // singleton's own set-up would be skipped for Keeper.
        SingletonInstance<Keeper>::Awake();
        ++awakes;
    }
};

// Looks a manager up from its own creation hook, before the scene-placed
// manager's creation hook has run.
struct EarlyCaller : engine::Component {
    void Awake() override { Keeper::Instance(); }
};

struct SingletonTest : ::testing::Test {
    GameWorld w;
    void Scene(std::function<void(engine::Runtime&)> build) {
        w.rt->SetBuildList({"a"});
        // The builder is captured by copy because the factory runs during a later load, after
        // Scene() has returned and its parameter is gone.
        w.rt->SetSceneFactory([build](engine::Runtime& rt, int) { build(rt); });
    }
};
}  // namespace

TEST_F(SingletonTest, InstanceCreatesOneSurvivingObjectNamedAfterTheType) {
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject().name(), "Keeper");
    EXPECT_EQ(Keeper::Instance(), k);
    // A non-default value marks this object: a Keeper created afresh after the load would read 0.
    k->value = 42;
    Scene([](engine::Runtime&) {});
    w.rt->LoadScene(0);
    w.rt->Frame(0.02f);
    EXPECT_EQ(Keeper::Instance(), k);
    EXPECT_EQ(k->value, 42);
}

TEST_F(SingletonTest, ANewcomerInTheNextSceneDestroysItselfByTheEndOfTheFrame) {
    Scene([](engine::Runtime& rt) { rt.CreateObject("Placed")->AddComponent<Keeper>(); });
    w.rt->LoadScene(0);
    w.rt->Frame(0.02f);
    Keeper* first = Keeper::Instance();
    ASSERT_EQ(first->gameObject().name(), "Placed");
    first->value = 7;

    // Running the same factory again adds a second "Placed" Keeper while the first one is still
    // alive.
    w.rt->LoadScene(0);
    w.rt->Frame(0.02f);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(w.rt->FindAll<Keeper>().size(), 1u);
    // The newcomer's own set-up still ran before it went.
    EXPECT_EQ(first->awakes, 1);
}

TEST_F(SingletonTest, AfterTheRecordedObjectIsDestroyedTheNextReadCreatesAgain) {
    // Held as a Ref because a raw pointer would dangle after the destroy; the Ref turns false yet
    // still gives the old id.
    engine::Ref<Keeper> first = Keeper::Instance();
    w.rt->DestroyImmediate(&first->gameObject());
    EXPECT_FALSE(first);
    Keeper* second = Keeper::Instance();
    ASSERT_NE(second, nullptr);
    // Compares ids and not addresses, since a new object may be given the memory the old one
    // freed.
    EXPECT_NE(second->handle(), first.id());
    EXPECT_TRUE(second->isActiveAndEnabled());
}

TEST_F(SingletonTest, ASceneManagerLookedUpBeforeItsOwnCreationHookKeepsItsValues) {
    engine::ComponentRegistry::Get().Register<EarlyCaller>();
    engine::ComponentRegistry::Get().Register<Keeper>();
    w.dir.Write("assets/build.json", R"({"scenes": ["scene.json"]})");
    // Caller is listed first, so its hook asks for the Keeper before the placed one has awoken.
    // The lookup has to find "Placed" with its 5, not create a second object.
    w.dir.Write("assets/scene.json", R"({"objects": [
        {"name": "Caller", "components": [{"type": "EarlyCaller"}]},
        {"name": "Placed", "components": [{"type": "Keeper", "value": 5}]}]})");
    engine::Assets::SetRoot(w.dir / "assets");
    engine::SceneLoader::Install(*w.rt, "build.json");
    w.rt->LoadScene(0);
    w.rt->Frame(0.02f);
    ASSERT_EQ(w.rt->FindAll<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::Instance()->value, 5);
    EXPECT_EQ(Keeper::Instance()->gameObject().name(), "Placed");
    EXPECT_TRUE(Keeper::Instance()->gameObject().survivesLoads());
}

TEST_F(SingletonTest, TwoPaletteManagersWarnOnceAndTheFirstIsUsed) {
    auto* a = w.rt->CreateObject("A")->AddComponent<Velmo::Tech::PaletteManager>();
    w.rt->CreateObject("B")->AddComponent<Velmo::Tech::PaletteManager>();
    EXPECT_EQ(Velmo::Tech::PaletteManager::Instance(), a);
    // The repeated read must not warn again, hence the single warning expected below.
    EXPECT_EQ(Velmo::Tech::PaletteManager::Instance(), a);
    auto warnings = w.Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "There is more than one manager of this type in this scene : PaletteManager");
}

TEST_F(SingletonTest, FindOnlyManagerIsNeverCreatedAndIsFoundAgainInTheNextScene) {
    EXPECT_EQ(Velmo::Tech::PaletteManager::Instance(), nullptr);
    EXPECT_EQ(w.rt->objectCount(), 0u);
    Scene([](engine::Runtime& rt) { rt.CreateObject("P")->AddComponent<Velmo::Tech::PaletteManager>(); });
    w.rt->LoadScene(0);
    w.rt->Frame(0.02f);
    engine::Ref<Velmo::Tech::PaletteManager> first = Velmo::Tech::PaletteManager::Instance();
    ASSERT_TRUE(first);
    // The quitting flag stays out of the lookup: the next scene's manager is still found after it
    // is set.
    w.rt->SendApplicationQuit();
    EXPECT_TRUE(Velmo::Tech::PaletteManager::isQuitting());
    w.rt->LoadScene(0);
    w.rt->Frame(0.02f);
    auto* second = Velmo::Tech::PaletteManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isActiveAndEnabled());
    EXPECT_FALSE(first) << "the first scene's manager went with its scene";
    EXPECT_NE(second->handle(), first.id());
}
