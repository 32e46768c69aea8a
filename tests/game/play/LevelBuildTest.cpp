/*
 * Checks how a LevelConfig becomes objects in a scene and how poses are read back from one.
 * LevelBuilder::Build looks templates up in the fixture's GameConstant and places head/body pairs
 * and props under a root named "LEVEL"; bad content ends up in the error log, not in an exception.
 * SetUp() fills the table and creates the event managers before a test builds anything. The
 * capture tests go the other way, from tagged objects to a LevelConfig, and there a missing object
 * does throw.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameWorld.h"
#include "LevelScene.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/Template.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/GameController.h"
#include "levels/LevelConfig.h"
#include "play/LevelBuilder.h"
#include "ui/HelpBlob.h"

using PropName = GameConstant::PropName;
using HeadBodyName = GameConstant::HeadBodyName;

namespace {
// Makes a template from JSON text, with no asset file behind it. Objects built from it carry the
// template's name, which is how the tests find "NewBody" or "Rock" again.
engine::TemplateRef Inline(const std::string& name, const std::string& json) {
    return std::make_shared<engine::Template>(name, "test:" + name,
                                              std::make_shared<const engine::Json>(engine::Json::parse(json)));
}

struct LevelBuildTest : ::testing::Test {
    GameWorld w;
    GameConstant constant;

    void SetUp() override {
        w.rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        // JellyMan is listed twice with differently named templates, so a test can tell which
        // entry was used. The Hollow head has the Head tag but no Head component, which one of the
        // error cases relies on.
        constant.HeadBodyPairs = {
            {HeadBodyName::BoyWithCap, engine::Assets::LoadTemplate("BoyWithCap_Head"),
             engine::Assets::LoadTemplate("BoyWithCap_Body")},
            {HeadBodyName::JellyMan, Inline("OldHead", R"({"tag": "Head", "components": [{"type": "Head"}]})"),
             Inline("OldBody", R"({"tag": "Goal", "components": [{"type": "HeadlessBody"}]})")},
            {HeadBodyName::JellyMan, Inline("NewHead", R"({"tag": "Head", "components": [{"type": "Head"}]})"),
             Inline("NewBody", R"({"tag": "Goal", "components": [{"type": "HeadlessBody"}]})")},
            {HeadBodyName::JellyMan2, Inline("Hollow", R"({"tag": "Head"})"),
             Inline("Body2", R"({"tag": "Goal", "components": [{"type": "HeadlessBody"}]})")},
        };
        // The scales of 2 and 3 differ from what the placements ask for, so it shows whether a
        // template's scale was kept or replaced. Order matters: the legacy test takes the Rock
        // template by its index, 2. Spring has no entry, which makes it the unknown prop of the
        // error cases.
        constant.PropToObjects = {
            {PropName::StaticPlatform1, engine::Assets::LoadTemplate("StaticPlatform1")},
            {PropName::GoalCollider, Inline("Zone", R"({"scale": [2, 2, 2]})")},
            {PropName::Rock, Inline("Rock", R"({"tag": "Rock", "scale": [3, 3, 3]})")},
            {PropName::RopeHingePoint, Inline("Hook", R"({})")},
        };
    }

    std::vector<std::string> Children() const {
        std::vector<std::string> out;
        // Lists direct children only, in sibling order. A missing root and a root with no children
        // both give an empty list.
        if (auto* level = w.rt->Find("LEVEL"))
            for (auto* c : level->transform().children()) out.push_back(c->gameObject().name());
        return out;
    }
    std::string LastError() const {
        auto e = w.Messages(engine::LogLevel::Error);
        // Empty when nothing was logged, so a search for an expected text then fails instead of
        // passing.
        return e.empty() ? std::string() : e.back();
    }
};
}  // namespace

TEST_F(LevelBuildTest, PairsThenPropsInListOrderUnderOneRoot) {
    LevelConfig level;
    level.headTransformConfig = {{-2, 3, 0}, {0, 0, 30}};
    level.bodyTransformConfig = {{4, 1, 0}, {0, 0, 0}};
    // Rock is given no scale here and ends up at (1, 1, 1), not at its template's 3.
    level.propConfigV2s = {Prop(PropName::StaticPlatform1, {0, 0, 0}, {8, 0.5f, 1}),
                           Prop(PropName::Rock, {1, 5, 0})};
    LevelBuilder::Build(level, constant);
    // Within a pair the body comes before the head.
    EXPECT_EQ(Children(), (std::vector<std::string>{"BoyWithCap_Body", "BoyWithCap_Head", "StaticPlatform1", "Rock"}));

    auto* head = w.rt->Find("BoyWithCap_Head");
    auto* body = w.rt->Find("BoyWithCap_Body");
    EXPECT_EQ(head->transform().position(), glm::vec3(-2, 3, 0));
    EXPECT_NEAR(head->transform().eulerAngles().z, 30.0f, 1e-3);
    EXPECT_EQ(body->transform().position(), glm::vec3(4, 1, 0));
    // The link has to hold in both directions, head to body and body to head.
    EXPECT_EQ(head->GetComponent<Head>()->GetHeadlessBody(), body->GetComponent<HeadlessBody>());
    EXPECT_EQ(body->GetComponent<HeadlessBody>()->GetHead(), head->GetComponent<Head>());
    // Every V2 placement takes its Scale, whatever the template had.
    EXPECT_EQ(w.rt->Find("Rock")->transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(LastError().empty()) << LastError();
}

TEST_F(LevelBuildTest, BuildingTwiceLeavesOneRoot) {
    LevelConfig level;
    LevelBuilder::Build(level, constant);
    LevelBuilder::Build(level, constant);
    int roots = 0;
    // The comparison adds 1 for a match and 0 otherwise, so this counts the roots named "LEVEL".
    for (auto* r : w.rt->roots()) roots += r->name() == "LEVEL";
    EXPECT_EQ(roots, 1);
    // A default level has one pair and no props, so two children are left; four would mean the
    // second build had added to the first.
    EXPECT_EQ(Children().size(), 2u);
}

TEST_F(LevelBuildTest, LegacyPlacementsKeepTheirTemplateScaleAndZeroScaleVanishes) {
    LevelConfig level;
    // A legacy placement holds the template itself, not a PropName, and has no scale of its own.
    level.propConfigs = {{constant.PropToObjects[2].PropObject, {0, 9, 0}, {0, 0, 0}}};
    level.propConfigV2s = {Prop(PropName::Rock, {0, 5, 0}, {0, 0, 0})};
    LevelBuilder::Build(level, constant);
    // Legacy props go in before the pair and V2 props after it, so the two Rocks are children 0
    // and 3.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Rock", "BoyWithCap_Body", "BoyWithCap_Head", "Rock"}));
    auto* level0 = w.rt->Find("LEVEL");
    EXPECT_EQ(level0->transform().GetChild(0)->localScale(), glm::vec3(3, 3, 3));
    EXPECT_EQ(level0->transform().GetChild(3)->localScale(), glm::vec3(0, 0, 0));
}

TEST_F(LevelBuildTest, GoalZonesGoUnderTheirBody) {
    LevelConfig level;
    level.hasSecondHeadBody = true;
    level.headBodyName2 = HeadBodyName::JellyMan;
    level.bodyTransformConfig2.position = {6, 0, 0};
    // With both flags set, the zone goes under the first body; the single child expected under the
    // second body confirms it.
    auto both = Prop(PropName::GoalCollider, {1, 2, 0});
    both.ParentHead1 = both.ParentHead2 = true;
    auto second = Prop(PropName::GoalCollider, {7, 2, 0}, {0.5f, 0.5f, 0.5f});
    second.ParentHead2 = true;
    // The last zone has neither flag and therefore stays directly under the root.
    level.propConfigV2s = {both, second, Prop(PropName::GoalCollider, {0, 0, 0})};
    LevelBuilder::Build(level, constant);
    auto* body1 = w.rt->Find("BoyWithCap_Body");
    auto* body2 = w.rt->Find("NewBody");
    ASSERT_NE(body2, nullptr) << "the later JellyMan entry wins";
    ASSERT_EQ(body2->transform().childCount(), 1u);
    auto& zone2 = *body2->transform().GetChild(0);
    // The placement is a world position and parenting must not shift it. With the body at x = 6,
    // reading 7 as a local offset would put the zone at 13.
    EXPECT_EQ(zone2.position(), glm::vec3(7, 2, 0));
    EXPECT_EQ(zone2.localScale(), glm::vec3(0.5f));
    bool underBody1 = false;
    // The first body comes from an asset and may have children of its own, so the zone is looked
    // up by name instead of being counted.
    for (auto* c : body1->transform().children()) underBody1 |= c->gameObject().name() == "Zone";
    EXPECT_TRUE(underBody1);
    EXPECT_EQ(Children().back(), "Zone");
}

// Build stops at the first bad entry and removes nothing already placed. In the first case
// StaticPlatform1 stays while Rock, listed after the unknown Spring, is never reached. Some faults
// show only once the object exists, which is why Hook and Hollow are among the placed names.
TEST_F(LevelBuildTest, ContentErrorsStopTheBuildAndKeepWhatWasPlaced) {
    struct Case {
        const char* name;
        // Changes a default level, which already has the BoyWithCap pair switched on.
        std::function<void(LevelConfig&)> setup;
        std::vector<std::string> placed;
        const char* error;
    } cases[] = {
        {"unknown prop",
         [](LevelConfig& l) {
             l.propConfigV2s = {Prop(PropName::StaticPlatform1, {}), Prop(PropName::Spring, {}),
                                Prop(PropName::Rock, {})};
         },
         {"BoyWithCap_Body", "BoyWithCap_Head", "StaticPlatform1"},
         "no template for PropName Spring"},
        {"second zone without a second pair",
         [](LevelConfig& l) {
             auto z = Prop(PropName::GoalCollider, {});
             // The flagged zone does not appear in the placed list, unlike the Rock before it.
             z.ParentHead2 = true;
             l.propConfigV2s = {Prop(PropName::Rock, {}), z};
         },
         {"BoyWithCap_Body", "BoyWithCap_Head", "Rock"},
         "ParentHead2 on a level without a second pair"},
        {"head template without Head",
         [](LevelConfig& l) {
             // Both objects of the second pair are in place before the missing Head is noticed.
             l.hasSecondHeadBody = true;
             l.headBodyName2 = HeadBodyName::JellyMan2;
         },
         {"BoyWithCap_Body", "BoyWithCap_Head", "Body2", "Hollow"},
         "has no Head"},
        {"first zone without a first pair",
         [](LevelConfig& l) {
             l.hasHeadBody = false;
             auto z = Prop(PropName::GoalCollider, {});
             z.ParentHead1 = true;
             l.propConfigV2s = {Prop(PropName::Rock, {}), z};
         },
         {"Rock"},
         "ParentHead1 on a level without a head/body pair"},
        {"rope hook missing",
         [](LevelConfig& l) { l.propConfigV2s = {Prop(PropName::RopeHingePoint, {})}; },
         {"BoyWithCap_Body", "BoyWithCap_Head", "Hook"},
         "has no HingeRopeHook"},
    };
    // The world is shared by all cases. That works because each build replaces the previous root
    // and LastError() returns the newest message, while the expected texts differ from case to
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelConfig level;
        c.setup(level);
        LevelBuilder::Build(level, constant);
        EXPECT_EQ(Children(), c.placed);
        EXPECT_NE(LastError().find(c.error), std::string::npos) << LastError();
    }
}

TEST_F(LevelBuildTest, ALevelWithoutAHeadBodyPairPlacesItsPropsAlone) {
    LevelConfig level;
    level.hasHeadBody = false;
    level.propConfigV2s = {Prop(PropName::StaticPlatform1, {}), Prop(PropName::Rock, {})};
    LevelBuilder::Build(level, constant);
    EXPECT_EQ(Children(), (std::vector<std::string>{"StaticPlatform1", "Rock"}));
    // Searches the whole world, so a pair created outside the root would be noticed too.
    EXPECT_EQ(w.rt->FindFirst<Head>(), nullptr);
    EXPECT_EQ(w.rt->FindFirst<HeadlessBody>(), nullptr);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty()) << LastError();
}

TEST_F(LevelBuildTest, AKindMissingFromTheTableIsAContentError) {
    GameConstant empty;
    LevelConfig level;
    // The default level asks for BoyWithCap, which an empty table cannot supply.
    LevelBuilder::Build(level, empty);
    EXPECT_TRUE(Children().empty());
    EXPECT_NE(LastError().find("no templates for HeadBodyName BoyWithCap"), std::string::npos);
}

TEST_F(LevelBuildTest, EveryHeadGetsTheScenesHelpBubbleUnlessItsDataNamesOne) {
    // Has to exist before the build, so that there is a scene bubble to hand to the heads.
    HelpBlob* scenes = w.rt->CreateObject("HelpBlob")->AddComponent<HelpBlob>();
    // Added after the Hollow entry for the same name; the later entry wins, so this head is the
    // one built.
    constant.HeadBodyPairs.push_back(
        {HeadBodyName::JellyMan2,
         Inline("OwnBubbleHead", R"({"tag": "Head", "components": [{"type": "Head", "helpBlob": "Bubble"}],
                                     "children": [{"name": "Bubble", "components": [{"type": "HelpBlob"}]}]})"),
         Inline("Body2", R"({"tag": "Goal", "components": [{"type": "HeadlessBody"}]})")});
    LevelConfig level;
    level.hasSecondHeadBody = true;
    level.headBodyName2 = HeadBodyName::JellyMan2;
    LevelBuilder::Build(level, constant);
    EXPECT_TRUE(LastError().empty()) << LastError();
    Head* first = w.rt->Find("BoyWithCap_Head")->GetComponent<Head>();
    Head* second = w.rt->Find("OwnBubbleHead")->GetComponent<Head>();
    EXPECT_EQ(first->helpBlob.get(), scenes);
    ASSERT_NE(second->helpBlob.get(), nullptr);
    // The search starts at the head's own transform, so the scene's bubble cannot satisfy it.
    EXPECT_EQ(&second->helpBlob->gameObject(), &second->gameObject().transform().Find("Bubble")->gameObject())
        << "the head's own bubble stays";
}

// The editor capture lives on the level and on the game manager; both give the same poses and fail the same way.
namespace {
// One way of capturing poses, split into its first-pair and second-pair calls, so that the same
// checks can run over both owners.
struct CaptureOwner {
    const char* name;
    std::function<void(LevelConfig&)> first;
    std::function<void(LevelConfig&)> second;
};

// The GameController entry refers to gc without owning it, so the returned list must not be used
// after that component is gone. The LevelConfig functions need no object.
std::vector<CaptureOwner> CaptureOwners(const GameController& gc) {
    return {
        {"LevelConfig", LevelConfig::BuildHeadBody1, LevelConfig::BuildHeadBody2},
        {"GameController", [&gc](LevelConfig& l) { gc.BuildHeadBody1(l); },
         [&gc](LevelConfig& l) { gc.BuildHeadBody2(l); }},
    };
}
}  // namespace

TEST_F(LevelBuildTest, CaptureTakesThePosesOfTheTaggedObjects) {
    const GameController* gc = w.rt->CreateObject("GameController")->AddComponent<GameController>();
    LevelConfig built;
    built.hasSecondHeadBody = true;
    built.headBodyName2 = HeadBodyName::JellyMan;
    built.headTransformConfig = {{1, 2, 0}, {0, 0, 45}};
    built.bodyTransformConfig = {{3, 0, 0}, {0, 0, 0}};
    built.headTransformConfig2 = {{-1, 5, 0}, {0, 0, 0}};
    built.bodyTransformConfig2 = {{-3, 0, 0}, {0, 0, 10}};
    LevelBuilder::Build(built, constant);

    for (const CaptureOwner& owner : CaptureOwners(*gc)) {
        SCOPED_TRACE(owner.name);
        // A fresh config for each owner, so poses captured by the previous one cannot hide a
        // failure.
        LevelConfig captured;
        captured.inkLength = 12.0f;
        owner.first(captured);
        EXPECT_FALSE(captured.hasSecondHeadBody) << "the first pair alone says nothing of a second";
        // The second call sets the second-pair flag as well as the poses, and leaves those of the
        // first pair alone.
        owner.second(captured);
        EXPECT_TRUE(captured.hasSecondHeadBody);
        EXPECT_EQ(captured.headTransformConfig.position, glm::vec3(1, 2, 0));
        EXPECT_NEAR(captured.headTransformConfig.rotation.z, 45.0f, 1e-3);
        EXPECT_EQ(captured.bodyTransformConfig.position, glm::vec3(3, 0, 0));
        EXPECT_EQ(captured.headTransformConfig2.position, glm::vec3(-1, 5, 0));
        EXPECT_EQ(captured.bodyTransformConfig2.position, glm::vec3(-3, 0, 0));
        EXPECT_NEAR(captured.bodyTransformConfig2.rotation.z, 10.0f, 1e-3);
        EXPECT_EQ(captured.inkLength, 12.0f) << "only the poses are captured";
    }
}

TEST_F(LevelBuildTest, CaptureWithTooFewTaggedObjectsIsAnIndexError) {
    const GameController* gc = w.rt->CreateObject("GameController")->AddComponent<GameController>();
    LevelConfig onePair;
    onePair.headTransformConfig = {{1, 2, 0}, {0, 0, 0}};
    LevelBuilder::Build(onePair, constant);
    // A pose the built level does not contain, so a write to the second pair would show.
    const LevelConfig::TransformConfig untouched{{7, 7, 0}, {0, 0, 7}};

    for (const CaptureOwner& owner : CaptureOwners(*gc)) {
        SCOPED_TRACE(owner.name);
        LevelConfig captured;
        captured.headTransformConfig2 = untouched;
        captured.bodyTransformConfig2 = untouched;
        EXPECT_NO_THROW(owner.first(captured));
        EXPECT_EQ(captured.headTransformConfig.position, glm::vec3(1, 2, 0));
        // The throw must come before anything is stored: both second poses are still at (7, 7, 0)
        // afterwards.
        EXPECT_THROW(owner.second(captured), std::out_of_range) << "one pair has no second head";
        EXPECT_EQ(captured.headTransformConfig2.position, untouched.position);
        EXPECT_EQ(captured.bodyTransformConfig2.position, untouched.position);
    }

    // Removes the only tagged pair at once, with no frame needed. The GameController is not under
    // this root, so it can still be asked to capture, and now the first pair fails as well.
    w.rt->DestroyImmediate(w.rt->Find("LEVEL"));
    for (const CaptureOwner& owner : CaptureOwners(*gc)) {
        SCOPED_TRACE(owner.name);
        LevelConfig captured;
        EXPECT_THROW(owner.first(captured), std::out_of_range) << "no head at all";
        EXPECT_THROW(owner.second(captured), std::out_of_range);
    }
}
