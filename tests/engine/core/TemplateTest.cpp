// Object templates from JSON files: poses when instantiated, references inside
// a template, and data errors that name the file and field and leave nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "HookRecorder.h"
#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

using coretest::HookRecorder;
using coretest::TempDir;
using engine::Transform;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The tests write JSON templates into a temporary folder that serves as the asset root, load them
// by name, instantiate them into a runtime and inspect the resulting object tree. HookRecorder
// components stand in for real ones: they keep what they saw in Awake, and they append each hook
// to a shared log that the fixture clears before every test. A parameterised fixture built on the
// same setup feeds in bad templates and checks both the error and that the runtime is unchanged.
// Depth limits and templates nested inside templates come last.
void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A body with an arm and a hand; the root's recorder points at the hand.
constexpr const char* kRagdoll = R"({
  "name": "Ragdoll",
  "tag": "Player",
  "layer": 3,
  "position": [1, 2, 0],
  "rotation": [0, 0, 90],
  "components": [{"type": "HookRecorder", "label": "Body", "target": "Arm/Hand", "peer": "Arm", "speed": 2.5}],
  "children": [
    {"name": "Arm", "position": [0, 1, 0],
     "components": [{"type": "HookRecorder", "label": "Arm", "target": ""}],
     "children": [{"name": "Hand", "position": [0, 0.5, 0]}]}
  ]
})";

// Each test gets its own folder and runtime. The runtime is declared after the folder, so it is
// destroyed first, while the folder still exists.
class CoreTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before any load, or the type name "HookRecorder" in the JSON
        // would be unknown. It runs again for every test, so it has to tolerate repeats.
        HookRecorder::RegisterTypes();
        HookRecorder::Log().clear();
        dir.Write("templates/ragdoll.json", kRagdoll);
        // With this root, LoadTemplate("ragdoll") reads templates/ragdoll.json from the temporary
        // folder.
        engine::Assets::SetRoot(dir.path());
    }
    // The asset root outlives the fixture, so it is put back; otherwise later tests would look in
    // a folder that has been removed.
    void TearDown() override { engine::Assets::SetRoot(HEADWAY_ASSETS_DIR); }

    TempDir dir;
    engine::Runtime rt;
};

TEST_F(CoreTemplate, InstantiateUnderAParentKeepsTheLocalPose) {
    engine::GameObject* holder = rt.CreateObject("Holder");
    holder->transform().SetLocalPosition({10, 0, 0});
    auto t = engine::Assets::LoadTemplate("ragdoll");
    engine::GameObject* o = t->Instantiate(rt, &holder->transform());

    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "Ragdoll");
    EXPECT_EQ(o->tag(), "Player");
    EXPECT_EQ(o->layer(), 3);
    EXPECT_EQ(o->parent(), holder);
    ExpectVec(o->transform().localPosition(), {1, 2, 0});
    // The holder is neither turned nor scaled, so the world position is a plain sum: (10,0,0) +
    // (1,2,0) = (11,2,0).
    ExpectVec(o->transform().position(), {11, 2, 0});
    ExpectVec(o->transform().localEulerAngles(), {0, 0, 90});
    Transform* hand = o->transform().Find("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    // Arm at (0,1) turned 90: (-1, 0) from the root; the hand 0.5 further.
    ExpectVec(hand->position(), {9.5f, 2, 0});

    auto* body = o->GetComponent<HookRecorder>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->label, "Body");
    EXPECT_FLOAT_EQ(body->speed, 2.5f);
    // The position recorded during Awake already includes the holder's offset, so the object must
    // be parented before its hooks run. Waking it first would record (1,2,0).
    ExpectVec(body->awakePosition, {11, 2, 0});
    // Woken root first, then its children.
    EXPECT_THAT(HookRecorder::Log(),
                ::testing::ElementsAre("Body.Awake", "Body.OnEnable", "Arm.Awake", "Arm.OnEnable"));
}

// The pose passed in is a world pose and replaces the template's own position and 90 degree turn.
// Under a holder at (0,-4,0) turned 180, world (5,5,0) is stored as local (-5,-9,0), and the turn
// of 45 as -135.
TEST_F(CoreTemplate, InstantiateAtAWorldPoseIsSeenByAwake) {
    engine::GameObject* holder = rt.CreateObject("Holder");
    holder->transform().SetLocalPosition({0, -4, 0});
    holder->transform().SetLocalEulerAngles({0, 0, 180});
    auto t = engine::Assets::LoadTemplate("ragdoll");
    const glm::quat rot = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    engine::GameObject* o = t->Instantiate(rt, {5, 5, 0}, rot, &holder->transform());

    ExpectVec(o->transform().position(), {5, 5, 0});
    ExpectVec(o->transform().eulerAngles(), {0, 0, 45});
    EXPECT_EQ(o->parent(), holder);
    auto* body = o->GetComponent<HookRecorder>();
    ExpectVec(body->awakePosition, {5, 5, 0});
    ExpectVec(body->awakeLocalPosition, o->transform().localPosition());
    // The arm's Awake sees its final world place too.
    auto* arm = o->transform().Find("Arm")->gameObject().GetComponent<HookRecorder>();
    // The arm's offset (0,1,0) turned by 45 degrees is about (-0.707, 0.707), which puts it near
    // (4.293, 5.707, 0).
    ExpectVec(arm->awakePosition, o->transform().TransformPoint({0, 1, 0}));
}

// Two copies of one template are needed here: a reference bound to the template or to the first
// copy would pass for one copy and fail for the other.
TEST_F(CoreTemplate, ReferencesResolveToTheNewCopysObjects) {
    auto t = engine::Assets::LoadTemplate("ragdoll");
    engine::GameObject* first = t->Instantiate(rt);
    engine::GameObject* second = t->Instantiate(rt);
    ASSERT_NE(first, second);
    for (engine::GameObject* o : {first, second}) {
        auto* body = o->GetComponent<HookRecorder>();
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->target);
        EXPECT_EQ(body->target.get(), &o->transform().Find("Arm/Hand")->gameObject());
        EXPECT_TRUE(body->awakeSawTarget);  // set before Awake
        auto* arm = o->transform().Find("Arm")->gameObject().GetComponent<HookRecorder>();
        EXPECT_EQ(arm->target.get(), o);  // "" is the copy's root
        // A reference to a component, by its object's path.
        EXPECT_EQ(body->peer.get(), arm);
        EXPECT_TRUE(body->awakeSawPeer);
    }
}

// A template whose objects nest `depth` deep, the innermost named "Deepest".
std::string Nested(int depth) {
    // Both loops run depth - 1 times, so the brackets balance. Depth 3 gives two "Bad" wrappers
    // around "Deepest", and depth 1 gives "Deepest" alone.
    std::string s;
    for (int i = 1; i < depth; ++i) s += R"({"name": "Bad", "children": [)";
    s += R"({"name": "Deepest"})";
    for (int i = 1; i < depth; ++i) s += "]}";
    return s;
}
// Kept at namespace scope because BadCase stores only a pointer to the text, which must stay valid
// for as long as the parameters are used.
const std::string kNestedTooDeep = Nested(engine::NodeSpec::kMaxDepth + 1);

// A bad template gives a DataError naming its file and the field at fault; the
// runtime is left as it was and no hook has run.
struct BadCase {
    const char* name;
    const char* json;  // null: no file at all
    // Matched as a part of the reported field, so an empty text accepts whatever field is given.
    const char* field;
    const char* message;
};
// Lets GoogleTest show the case's name in failure messages instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}
// CoreTemplate is a plain fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class CoreTemplateError : public CoreTemplate, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CoreTemplateError, NamesTheFileAndTheFieldAndLeavesNothing) {
    const auto& c = GetParam();
    if (c.json) dir.Write("templates/bad.json", c.json);
    engine::GameObject* holder = rt.CreateObject("Holder");
    // Counted after the holder is made, so the later comparison sees only what the failed template
    // added.
    const size_t before = rt.objectCount();
    // Load and instantiation share one try block, so a case passes whichever of the two steps
    // reports the error. With no error, FAIL returns at once and the checks below are skipped.
    try {
        auto t = engine::Assets::LoadTemplate("bad");
        t->Instantiate(rt, &holder->transform());
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file(), "assets/templates/bad.json");
        EXPECT_THAT(e.field(), HasSubstr(c.field));
        EXPECT_THAT(e.what(), HasSubstr(c.message));
        EXPECT_THAT(e.what(), HasSubstr("assets/templates/bad.json"));
    }
    EXPECT_EQ(rt.objectCount(), before);
    EXPECT_EQ(holder->transform().childCount(), 0u);
    // The single root is the holder, so no half-built object was left unparented either.
    EXPECT_EQ(rt.roots().size(), 1u);
    EXPECT_EQ(rt.Find("Bad"), nullptr);
    EXPECT_EQ(rt.FindFirst<HookRecorder>(), nullptr);
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());
    // A frame is run because a leftover component could still have hooks waiting for the next
    // update, which the log check above would miss.
    rt.Frame(0.02f);
    EXPECT_THAT(HookRecorder::Log(), IsEmpty());
}

// Fields are paths with indices from zero, such as children[0].components[0].type for the first
// component of the first child. The last argument names each test after its case, so those names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Core, CoreTemplateError,
    ::testing::Values(
        BadCase{"Missing", nullptr, "", "no such asset"},
        BadCase{"Malformed", R"({"name": "Bad", "components": [)", "", "not valid JSON"},
        BadCase{"UnknownType", R"({"name": "Bad", "components": [{"type": "Nope"}]})", "components[0].type",
                "unknown component type \"Nope\""},
        BadCase{"UnknownField", R"({"name": "Bad", "components": [{"type": "HookRecorder", "sped": 1}]})",
                "components[0].sped", "unknown field"},
        BadCase{"UnknownKey", R"({"name": "Bad", "colour": 1})", "colour", "unknown key"},
        BadCase{"ChildUnknownType", R"({"name": "Bad", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})",
                "children[0].components[0].type", "Nope"},
        BadCase{"WrongValue", R"({"name": "Bad", "components": [{"type": "HookRecorder", "speed": "fast"}]})", "speed",
                "expected a number"},
        BadCase{"WrongValueInChild",
                R"({"name": "Bad", "components": [{"type": "HookRecorder"}],
                    "children": [{"name": "C", "components": [{"type": "HookRecorder", "label": 4}]}]})",
                "label", "expected a text"},
        BadCase{"MissingReference",
                R"({"name": "Bad", "components": [{"type": "HookRecorder", "target": "Arm/Nope"}],
                    "children": [{"name": "Arm"}]})",
                "target", "no object at path \"Arm/Nope\""},
        BadCase{"ComponentNotOnTheObject",
                R"({"name": "Bad", "components": [{"type": "HookRecorder", "peer": "Arm"}],
                    "children": [{"name": "Arm"}]})",
                "peer", "has no such component"},
        BadCase{"ReferenceNotAPath", R"({"name": "Bad", "components": [{"type": "HookRecorder", "target": 3}]})",
                "target", "expected the path of a scene object"},
        BadCase{"MissingNestedTemplate", R"({"name": "Bad", "children": [{"template": "ghost"}]})",
                "children[0].template", "ghost"},
        BadCase{"NestedTooDeep", kNestedTooDeep.c_str(), "children[0].children[0]", "objects nest at most 64 deep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTemplate, ObjectsNestUpToTheDeepestAllowed) {
    dir.Write("templates/deep.json", Nested(engine::NodeSpec::kMaxDepth));
    engine::GameObject* root = engine::Assets::LoadTemplate("deep")->Instantiate(rt);
    // The root counts as level one, so 64 levels means following 63 child links before reaching an
    // object without children.
    int depth = 1;
    engine::Transform* t = &root->transform();
    while (t->childCount() == 1) {
        t = t->GetChild(0);
        ++depth;
    }
    // The literal pins the limit itself: changing kMaxDepth fails here, and also in the error case
    // whose message quotes 64.
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(t->gameObject().name(), "Deepest");
}

// Keys beside "template" override the nested template's own: Left changes name and position, while
// Right changes only the name and keeps position (1,2,0).
TEST_F(CoreTemplate, NestedTemplateIsBuiltInsideItsParent) {
    dir.Write("templates/pair.json", R"({
      "name": "Pair",
      "components": [{"type": "HookRecorder", "label": "Pair", "target": "Left/Arm/Hand"}],
      "children": [{"template": "ragdoll", "name": "Left", "position": [-3, 0, 0]},
                   {"template": "ragdoll", "name": "Right"}]
    })");
    engine::GameObject* o = engine::Assets::LoadTemplate("pair")->Instantiate(rt);
    ASSERT_EQ(o->transform().childCount(), 2u);
    Transform* left = o->transform().Find("Left");
    Transform* right = o->transform().Find("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ExpectVec(left->localPosition(), {-3, 0, 0});
    ExpectVec(right->localPosition(), {1, 2, 0});  // the nested template's own pose
    // The outer path starts with the overriding name "Left" and runs on into objects that came
    // from the other file, so it can resolve only once the nested copy is built.
    EXPECT_EQ(o->GetComponent<HookRecorder>()->target.get(), &left->Find("Arm/Hand")->gameObject());
    // Each copy's own reference points into that copy.
    EXPECT_EQ(right->gameObject().GetComponent<HookRecorder>()->target.get(), &right->Find("Arm/Hand")->gameObject());
}

}  // namespace
