// The head's trigger branches: a no-win zone entered by the head's own shape
// pops up its help bubble; a "Prop" trigger entered by its shape or by its
// soft ring hands the head to the prop that catches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LevelScene.h"
#include "characters/Head.h"
#include "engine/core/Template.h"
#include "engine/gui/UiText.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/softbody/SoftBody.h"
#include "props/PropAntiGravity.h"
#include "ui/HelpBlob.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

engine::TemplateRef Inline(const std::string& name, const std::string& json) {
    return std::make_shared<engine::Template>(name, "test:" + name,
                                              std::make_shared<const engine::Json>(engine::Json::parse(json)));
}

// A head with no soft ring: only its own shape takes part.
constexpr const char* kBareHead = R"({"tag": "Head", "components": [
    {"type": "Head"}, {"type": "Rigidbody", "mass": 1}, {"type": "CircleCollider", "radius": 0.44}]})";

// A trigger tagged "Prop" with nothing that catches a head.
constexpr const char* kBareProp = R"({"tag": "Prop", "components": [
    {"type": "Rigidbody", "isKinematic": true}, {"type": "CircleCollider", "radius": 0.9, "isTrigger": true}]})";

// The shipped head held where the level puts it (its centre kinematic, its
// ring soft), high above the floor of the simple level.
struct HeadTriggerTest : ::testing::Test {
    GameWorld w;
    Head* held = nullptr;
    const glm::vec3 heldAt{6.0f, 6.0f, 0.0f};
    size_t errorsBefore = 0;

    void SetUp() override {
        auto level = SimpleLevel();
        level->kinematicHeadTillStart = true;
        level->headTransformConfig.position = heldAt;
        LoadOneLevelScene(w, level);
        w.rt->Frame(kFrame);
        held = w.rt->FindFirst<Head>();
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(held->gameObject().GetComponent<engine::SoftBody>()->IsCentralKinematic());
        errorsBefore = w.Messages(engine::LogLevel::Error).size();
    }
    // A head without a ring, dropped from `at`.
    Head* DropBareHead(glm::vec3 at) {
        engine::GameObject* o = Inline("BareHead", kBareHead)->Instantiate(*w.rt, at, glm::quat(1, 0, 0, 0));
        return o->GetComponent<Head>();
    }
    engine::GameObject* Place(const char* templateName, glm::vec3 at) {
        return engine::Assets::LoadTemplate(templateName)->Instantiate(*w.rt, at, glm::quat(1, 0, 0, 0));
    }
    // Errors logged since the scene was set up.
    std::vector<std::string> Errors() const {
        auto all = w.Messages(engine::LogLevel::Error);
        return {all.begin() + static_cast<std::ptrdiff_t>(errorsBefore), all.end()};
    }
};
}  // namespace

TEST_F(HeadTriggerTest, ANoWinZoneEnteredByTheHeadsOwnShapeShowsItsHelpBubble) {
    HelpBlob* blob = Place("HelpBlob", {0.0f, 9.0f, 0.0f})->GetComponent<HelpBlob>();
    ASSERT_NE(blob, nullptr);
    Place("NoWinZone", {-6.0f, 3.0f, 0.0f});
    Head* head = DropBareHead({-6.0f, 7.0f, 0.0f});
    head->helpBlob = blob;
    w.rt->Frame(kFrame);
    ASSERT_FALSE(blob->Bubble()->activeSelf());
    for (int i = 0; i < 90 && !head->HasReadcedNoWinZone(); ++i) w.rt->Frame(kFrame);
    EXPECT_TRUE(head->HasReadcedNoWinZone());
    EXPECT_TRUE(blob->Bubble()->activeSelf()) << "the head's own bubble curses";
    EXPECT_EQ(blob->m_Text->text(), HelpBlob::HELP_TEXT);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HeadTriggerTest, ANoWinZoneWithoutAHelpBubbleOnlyFlagsTheHead) {
    Place("NoWinZone", {-6.0f, 3.0f, 0.0f});
    Head* head = DropBareHead({-6.0f, 7.0f, 0.0f});
    for (int i = 0; i < 90 && !head->HasReadcedNoWinZone(); ++i) w.rt->Frame(kFrame);
    EXPECT_TRUE(head->HasReadcedNoWinZone());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HeadTriggerTest, TheSoftRingAloneInANoWinZoneDoesNotCurse) {
    HelpBlob* blob = Place("HelpBlob", {0.0f, 9.0f, 0.0f})->GetComponent<HelpBlob>();
    held->helpBlob = blob;
    // The held centre is kinematic, the zone static: only the ring's
    // sub-bodies report entering it.
    Place("NoWinZone", heldAt);
    int ringEntries = 0;
    auto counting = held->gameObject().GetComponent<engine::SoftBody>()->AddTriggerEnterListener(
        [&](engine::Collider& c) { ringEntries += c.gameObject().CompareTag("NoWinZone"); });
    w.Run(0.5);
    EXPECT_GT(ringEntries, 0) << "the ring is in the zone";
    EXPECT_FALSE(held->HasReadcedNoWinZone());
    EXPECT_FALSE(blob->Bubble()->activeSelf());
}

namespace {
struct PropTriggerCase {
    const char* name;
    // Places the trigger for the test's head and returns that head.
    std::function<Head*(HeadTriggerTest&)> setup;
    bool caught;
    const char* error;  // expected in the log; empty for none
};
void PrintTo(const PropTriggerCase& c, std::ostream* os) { *os << c.name; }

struct PropTrigger : HeadTriggerTest, ::testing::WithParamInterface<PropTriggerCase> {};
}  // namespace

TEST_P(PropTrigger, TheHeadHandsItselfToTheCatcherOfAPropTrigger) {
    const PropTriggerCase& c = GetParam();
    Head* head = c.setup(*this);
    ASSERT_NE(head, nullptr);
    engine::GameObject* const placedUnder = head->gameObject().parent();
    w.rt->Frame(kFrame);
    PropAntiGravity* bubble = w.rt->FindFirst<PropAntiGravity>();
    for (int i = 0; i < 90 && !(bubble && bubble->HasStartedMoving()); ++i) w.rt->Frame(kFrame);
    w.Run(0.25);

    const bool caught = bubble && bubble->HasStartedMoving();
    EXPECT_EQ(caught, c.caught);
    if (c.caught) {
        EXPECT_EQ(head->gameObject().parent(), &bubble->gameObject()) << "the head hangs in the bubble";
        EXPECT_EQ(head->onHeadBeingPickedUp.size(), 1u) << "handed over once, however many entries";
        EXPECT_FALSE(bubble->m_RB->isKinematic()) << "and it rises";
    } else {
        EXPECT_EQ(head->gameObject().parent(), placedUnder) << "the head stays where it was placed";
        EXPECT_TRUE(head->onHeadBeingPickedUp.empty());
    }
    const auto errors = Errors();
    if (*c.error) {
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    } else {
        for (const auto& e : errors) ADD_FAILURE() << e;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PropTrigger,
    ::testing::Values(
        PropTriggerCase{"ByItsOwnShape",
                        [](HeadTriggerTest& t) {
                            t.Place("PropAntiGravity1", {-6.0f, 3.0f, 0.0f});
                            return t.DropBareHead({-6.0f, 6.0f, 0.0f});
                        },
                        true, ""},
        PropTriggerCase{"ByItsRingAlone",
                        [](HeadTriggerTest& t) {
                            // Kinematic centre, kinematic bubble: only the ring reports.
                            t.Place("PropAntiGravity1", t.heldAt + glm::vec3(0.0f, -0.5f, 0.0f));
                            return t.held;
                        },
                        true, ""},
        PropTriggerCase{"NotTaggedProp",
                        [](HeadTriggerTest& t) {
                            t.Place("PropAntiGravity1", {-6.0f, 3.0f, 0.0f})->SetTag("Untagged");
                            return t.DropBareHead({-6.0f, 6.0f, 0.0f});
                        },
                        false, ""},
        PropTriggerCase{"PropWithoutACatcher",
                        [](HeadTriggerTest& t) {
                            Inline("BareProp", kBareProp)->Instantiate(*t.w.rt, {-6.0f, 3.0f, 0.0f},
                                                                       glm::quat(1, 0, 0, 0));
                            return t.DropBareHead({-6.0f, 6.0f, 0.0f});
                        },
                        false, "the \"Prop\" trigger \"BareProp\" has nothing that catches a head"}),
    [](const auto& info) { return std::string(info.param.name); });
