// The shipped sliceable props, each built from the templates table and cut
// straight down through its middle: both pieces come out with working shapes,
// a frame later the hinges sort themselves out by the nearer-anchor rule, the
// pins stay whole, a rope marker stays with the piece it lies on, and a few
// seconds on the hanging pieces still hang from their pins while the free
// ones have fallen.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectManagers.h"
#include "GameWorld.h"
#include "LevelScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"
#include "levels/GameConstant.h"
#include "levels/LevelConfig.h"
#include "levels/LevelObject.h"
#include "presentation/SoundManager.h"
#include "play/LevelBuilder.h"
#include "props/NonKinematicAfterTouch.h"
#include "ropes/HingeRopeHook.h"
#include "ropes/RopeAttachTarget.h"
#include "slicing/SliceableObject.h"

using engine::GameObject;
using PropName = GameConstant::PropName;
using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {

// The block and the new piece are expected on this layer and the pins off it, so the number has to
// agree with the layer stored in the templates.
constexpr int kSliceableLayer = 13;

enum class Marker { None, Left, Right };

// What the tests expect of one row of the templates table. The tests take their numbers from here,
// not from the prop, so a changed template shows up as a failure.
struct SliceableKind {
    PropName kind;
    int hinges;     // 0, 1 at an end or the centre, or 2, one near each end
    // Left is the negative x half and Right the positive one, because the middle cut uses a normal
    // of +x.
    Marker marker;  // which half of the block carries the rope's end marker
    // GoogleTest prints a parameter through this operator, so a failure names the kind instead of
    // dumping the struct's bytes.
    friend std::ostream& operator<<(std::ostream& os, const SliceableKind& k) {
        return os << engine::EnumName(k.kind);
    }
};

// List a kind once only: the entries become test names, which must be unique, and the last test
// compares their number with the sliceable rows of the table.
const SliceableKind kKinds[] = {
    {PropName::SliceableBox, 0, Marker::None},
    {PropName::SliceableSingleHinge, 1, Marker::None},
    {PropName::SliceableSingleCenterHinge, 1, Marker::None},
    {PropName::SliceableDoubleHinge, 2, Marker::None},
    {PropName::SliceableSingeHinge_Thin, 1, Marker::None},
    {PropName::SmallSliceableDoubleHinge, 2, Marker::None},
    {PropName::BoxSliceableSingleCenterHinge, 1, Marker::None},
    {PropName::SmallSliceableSingleHinge, 1, Marker::None},
    {PropName::SingleHingeSliceable_Thick, 1, Marker::None},
    {PropName::ThickSliceableDoubleHinge, 2, Marker::None},
    {PropName::ThinSingleHingeSliceable, 1, Marker::None},
    {PropName::SingeSliceableThinWithRopeTarget, 1, Marker::Right},
    {PropName::RopeDoubleHingeSliceable, 2, Marker::Left},
    {PropName::HeavySingleSliceable, 1, Marker::None},
};

// Twice the area of a polygon, signed.
float Area2(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        // The remainder wraps the last point round to the first, so the closing edge is counted
        // too.
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Counts the objects below t at any depth, without t itself. With two children, one of which has a
// child of its own, the result is 2 + 1 + 0 = 3.
size_t Descendants(const engine::Transform& t) {
    size_t n = t.childCount();
    for (const engine::Transform* c : t.children()) n += Descendants(*c);
    return n;
}

std::vector<RopeAttachTarget*> Markers(const GameObject& o) { return o.GetComponentsInChildren<RopeAttachTarget>(true); }

// The sound the cuts play, the event bus and the shipped templates table.
struct SliceableTemplateWorld : ::testing::Test {
    GameWorld w;
    GameObject* root = nullptr;
    std::shared_ptr<const GameConstant> constant;

    // The bus, the delegate manager and the sound manager exist before a test makes its first
    // prop.
    void SetUp() override {
        w.rt->CreateObject("EventManager")->AddComponent<Velmo::Tech::EventManager>();
        w.rt->CreateObject("EventDelegateManager")->AddComponent<EventDelegateManager>();
        AddSliceSoundManager(*w.rt);
        // The first and third tests hang their props under this object. The rope test looks its
        // level up by the same name.
        root = w.rt->CreateObject("LEVEL");
        constant = engine::Assets::Load<GameConstant>("game_constant.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // table without checking it again.
        ASSERT_TRUE(constant);
    }

    // Goes through the whole table without stopping at a match, so the later of two rows for one
    // kind would win. A kind without a row leaves the reference empty, which the first test checks
    // before it instantiates.
    engine::TemplateRef TemplateOf(PropName kind) const {
        engine::TemplateRef found;
        for (const auto& row : constant->PropToObjects)
            if (row.PropName_ == kind) found = row.PropObject;
        return found;
    }

    // Collects the logged messages that are not Info, in log order. Nothing here clears the log,
    // so a check at the end of a test covers its whole run. The tests compare the result with an
    // empty list, so that a failure prints the messages themselves.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> out;
        for (const auto& l : w.log)
            if (l.level != engine::LogLevel::Info) out.push_back(l.message);
        return out;
    }

    // Cuts during a frame's update, as the blade's flight does.
    std::optional<engine::SlicedPieces> Cut(GameObject* block, const glm::vec3& point, const glm::vec3& normal) {
        std::optional<engine::SlicedPieces> pieces;
        auto* sliceable = block->GetComponent<SliceableObject>();
        sliceable->Invoke([&] { pieces = sliceable->Slice(point, normal); }, 0.0f);
        // The frame has to run before this method returns, because the queued lambda holds
        // references to the local result and to both arguments.
        w.rt->Frame(0.02);
        return pieces;
    }
};

// The parameter is added here and not in the base fixture, so the TEST_F cases below can use the
// same world without one.
struct SliceableTemplatesTest : SliceableTemplateWorld, ::testing::WithParamInterface<SliceableKind> {};

// Checks the prop whole, then just after the cut, one frame later and three seconds later. Values
// needed for comparison, such as pins, vertex counts, object count and heights, are recorded
// before the step that could change them.
TEST_P(SliceableTemplatesTest, CutThroughTheMiddleFollowsTheHingeRule) {
    const SliceableKind& k = GetParam();
    engine::TemplateRef t = TemplateOf(k.kind);
    ASSERT_TRUE(t) << "the templates table has a row for the kind";
    const glm::vec3 at{0.0f, 5.0f, 0.0f};
    GameObject* prop = t->Instantiate(*w.rt, at, glm::quat(1, 0, 0, 0), &root->transform());
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->GetComponent<LevelObject>(), nullptr);
    EXPECT_EQ(prop->GetComponent<LevelObject>()->PropName, k.kind);
    w.rt->Frame(0.02);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});

    // The block: a sliceable prop that waits for play to begin.
    std::vector<SliceableObject*> sliceables = prop->GetComponentsInChildren<SliceableObject>();
    // The count is asserted, not merely expected, because the next line takes the first element.
    ASSERT_EQ(sliceables.size(), 1u);
    GameObject* block = &sliceables[0]->gameObject();
    EXPECT_EQ(block->layer(), kSliceableLayer);
    EXPECT_TRUE(block->CompareTag("Prop"));
    EXPECT_NE(block->GetComponent<NonKinematicAfterTouch>(), nullptr);
    auto* body = block->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_GT(body->mass(), 0.0f);
    ASSERT_EQ(engine::SliceableBase::SolidShapes(*block).size(), 1u);
    EXPECT_EQ(Markers(*prop).size(), k.marker == Marker::None ? 0u : 1u);

    // Each hinge holds a still pin of its own, which the blade cannot cut and
    // the player can see.
    std::vector<engine::HingeJoint*> hinges = block->GetComponents<engine::HingeJoint>();
    ASSERT_EQ(static_cast<int>(hinges.size()), k.hinges);
    // Both lists run parallel to the hinges: entry i belongs to hinge i. The checks after the cut
    // depend on that order.
    std::vector<engine::Rigidbody*> pins;
    std::vector<size_t> pinVertices;
    for (engine::HingeJoint* h : hinges) {
        engine::Rigidbody* pin = h->connectedBody();
        ASSERT_NE(pin, nullptr);
        EXPECT_TRUE(pin->isKinematic());
        EXPECT_NE(pin->gameObject().layer(), kSliceableLayer);
        EXPECT_EQ(pin->gameObject().GetComponent<SliceableObject>(), nullptr);
        EXPECT_NEAR(glm::distance(h->worldAnchor(), pin->transform().position()), 0.0f, 1e-4f);
        auto renderers = pin->gameObject().GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_EQ(renderers.size(), 1u);
        ASSERT_NE(renderers[0]->mesh(), nullptr);
        pinVertices.push_back(renderers[0]->mesh()->positions.size());
        for (engine::Rigidbody* other : pins) EXPECT_NE(other, pin) << "one pin per hinge";
        pins.push_back(pin);
    }
    // The order matters as well as the spread: the first hinge must be the left one, since after
    // the cut the left piece is expected on pin 0 and the right piece on pin 1.
    if (k.hinges == 2) {
        EXPECT_LT(pins[0]->transform().position().x, at.x - 0.3f) << "one hinge towards each end";
        EXPECT_GT(pins[1]->transform().position().x, at.x + 0.3f) << "one hinge towards each end";
    }

    EventManager::TriggerEvent(Events::OnGameStart, std::any{});
    EXPECT_FALSE(body->isKinematic()) << "play lets the block go";

    const size_t objectsBefore = Descendants(prop->transform());
    // The plane goes through the block's own position and faces +x, so the negative piece is the
    // left half and the positive piece the right half.
    auto pieces = Cut(block, block->transform().position(), {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pieces);
    GameObject* left = pieces->negative;
    GameObject* right = pieces->positive;
    ASSERT_NE(right, nullptr);
    // The cut keeps the original object as the left piece, so the body pointer taken earlier now
    // means the left piece's body.
    EXPECT_EQ(left, block);
    EXPECT_EQ(right->layer(), kSliceableLayer);
    for (GameObject* piece : {left, right}) {
        auto shapes = engine::SliceableBase::SolidShapes(*piece);
        ASSERT_FALSE(shapes.empty());
        for (engine::Collider* c : shapes) {
            auto* polygon = dynamic_cast<engine::PolygonCollider*>(c);
            ASSERT_NE(polygon, nullptr);
            ASSERT_GE(polygon->points().size(), 3u);
            // The absolute value accepts either winding. The bound applies to twice the area, so a
            // sliver of 0.005 square units or less fails.
            EXPECT_GT(std::abs(Area2(polygon->points())), 0.01f);
            for (const glm::vec2& p : polygon->points()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        EXPECT_FALSE(piece->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_GT(piece->GetComponent<engine::Rigidbody>()->mass(), 0.0f);
    }
    // Added up from the two pieces after the cut, so the comparison at the end shows that their
    // masses stay put while they move, not that the cut itself kept the total.
    const float wholeMass = body->mass() + right->GetComponent<engine::Rigidbody>()->mass();

    // The pins are whole and there is one more object: the new piece (with
    // the marker, when it carries one, only once).
    EXPECT_EQ(Descendants(prop->transform()), objectsBefore + 1);
    // An unchanged vertex count shows that the pin's mesh was not split along with the block.
    for (size_t i = 0; i < pins.size(); ++i) {
        auto renderers = pins[i]->gameObject().GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_EQ(renderers.size(), 1u);
        EXPECT_EQ(renderers[0]->mesh()->positions.size(), pinVertices[i]);
        EXPECT_TRUE(pins[i]->isKinematic());
    }

    // The hinges are read one frame after the cut's own frame, when they have been shared out
    // between the pieces.
    w.rt->Frame(0.02);
    std::vector<engine::HingeJoint*> l = left->GetComponents<engine::HingeJoint>();
    std::vector<engine::HingeJoint*> r = right->GetComponents<engine::HingeJoint>();
    std::vector<GameObject*> hanging, falling;
    if (k.hinges == 0) {
        EXPECT_TRUE(l.empty());
        EXPECT_TRUE(r.empty());
        falling = {left, right};
    } else if (k.hinges == 1) {
        // Either piece may keep a single hinge, since it can sit at an end or at the centre. The
        // test therefore requires one hinge in total and works out from the empty list which piece
        // hangs and which falls.
        ASSERT_EQ(l.size() + r.size(), 1u) << "exactly one piece keeps the hinge";
        hanging = {l.empty() ? right : left};
        falling = {l.empty() ? left : right};
        EXPECT_EQ(hanging[0]->GetComponent<engine::HingeJoint>()->connectedBody(), pins[0]);
    } else {
        ASSERT_EQ(l.size(), 1u);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(l[0]->connectedBody(), pins[0]);
        EXPECT_EQ(r[0]->connectedBody(), pins[1]);
        hanging = {left, right};
    }

    // The marker goes with its own half, held by that piece's body.
    GameObject* markerPiece = k.marker == Marker::Left ? left : right;
    GameObject* bare = k.marker == Marker::Left ? right : left;
    GameObject* marker = nullptr;
    if (k.marker != Marker::None) {
        ASSERT_EQ(Markers(*markerPiece).size(), 1u);
        EXPECT_TRUE(Markers(*bare).empty());
        marker = &Markers(*markerPiece)[0]->gameObject();
        auto* tie = marker->GetComponent<engine::HingeJoint>();
        ASSERT_NE(tie, nullptr);
        // A marker on the right half has changed owner, so its joint must now hold the new piece's
        // body and no longer the original block's.
        EXPECT_EQ(tie->connectedBody(), markerPiece->GetComponent<engine::Rigidbody>());
        EXPECT_EQ(marker->transform().parent(), &markerPiece->transform());
    }

    std::vector<float> fallingFrom;
    for (GameObject* piece : falling) fallingFrom.push_back(piece->transform().position().y);
    w.Run(3.0);
    for (GameObject* piece : hanging) {
        engine::HingeJoint* h = piece->GetComponent<engine::HingeJoint>();
        const glm::vec3 pin = h->connectedBody()->transform().position();
        EXPECT_NEAR(glm::distance(h->worldAnchor(), pin), 0.0f, 0.05f) << "still on its pin";
        // The anchor check alone would pass for a joint fixed to empty space beside the piece.
        // This one asks that the piece's shape really reaches the pin.
        EXPECT_LT(SliceableObject::DistanceToShape(*piece, pin), 0.05f) << "the piece hangs at its pin";
    }
    for (size_t i = 0; i < falling.size(); ++i)
        EXPECT_LT(falling[i]->transform().position().y, fallingFrom[i] - 10.0f) << "a free piece falls";
    if (marker) {
        EXPECT_LT(SliceableObject::DistanceToShape(*markerPiece, marker->transform().position()), 0.05f)
            << "the marker rides along with its piece";
    }
    EXPECT_NEAR(body->mass() + right->GetComponent<engine::Rigidbody>()->mass(), wholeMass, 1e-4f);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// GoogleTest accepts only letters, digits and underscores in these names, so the enum names can be
// used as they are.
INSTANTIATE_TEST_SUITE_P(EveryKind, SliceableTemplatesTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(engine::EnumName(info.param.kind)); });

// A level whose rope ends at the marker of a thin one-hinge block: cut near
// the hinge, the long part lets go of its hinge yet still hangs from the rope,
// which now holds that piece.
TEST_F(SliceableTemplateWorld, ARopeOnTheMarkerHoldsThePieceCutFromItsHinge) {
    LevelConfig level;
    level.headTransformConfig.position = {-8, 1, 0};
    level.bodyTransformConfig.position = {8, 0.25f, 0};
    LevelConfig::PropConfigV2 rope = Prop(PropName::RopeHingePoint, {1.2f, 8.0f, 0.0f});
    rope.ShouldAttachToGoalTarget = false;
    // Counts from zero in the prop list below: the platform is 0, the block 1 and the rope 2.
    // Reordering that list means changing this index.
    rope.PropIndexToSearchForTarget = 1;
    level.propConfigV2s = {Prop(PropName::StaticPlatform1, {0, 0, 0}, {30, 0.5f, 1}),
                           Prop(PropName::SingeSliceableThinWithRopeTarget, {0.0f, 5.0f, 0.0f}), rope};
    LevelBuilder::Build(level, *constant);
    GameObject* levelRoot = w.rt->Find("LEVEL");
    ASSERT_NE(levelRoot, nullptr);
    std::vector<SliceableObject*> sliceables = levelRoot->GetComponentsInChildren<SliceableObject>();
    ASSERT_EQ(sliceables.size(), 1u);
    GameObject* block = &sliceables[0]->gameObject();
    std::vector<HingeRopeHook*> hooks = levelRoot->GetComponentsInChildren<HingeRopeHook>();
    ASSERT_EQ(hooks.size(), 1u);
    ASSERT_EQ(Markers(*block).size(), 1u);
    GameObject* marker = &Markers(*block)[0]->gameObject();
    EXPECT_EQ(hooks[0]->target(), marker);
    // Asserted because taking the last element of an empty list is undefined.
    ASSERT_FALSE(hooks[0]->nodes().empty());
    // The last rope node is jointed to the marker's body, not to the block's, so the rope follows
    // the marker to whichever piece takes it.
    EXPECT_EQ(hooks[0]->nodes().back()->GetComponent<engine::HingeJoint>()->connectedBody(),
              marker->GetComponent<engine::Rigidbody>());
    w.rt->Frame(0.02);
    EventManager::TriggerEvent(Events::OnGameStart, std::any{});

    // The hinge is at x = -1.3 and the marker at x = 1.2: a cut at x = -0.8
    // leaves the marker on the long, positive part, which falls off the hinge.
    auto pieces = Cut(block, {-0.8f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pieces);
    w.rt->Frame(0.02);
    // The hinge lies 0.5 to the left of the cut and the marker 2.0 to the right, so the short
    // piece keeps the hinge and the long one the marker.
    EXPECT_EQ(pieces->negative->GetComponents<engine::HingeJoint>().size(), 1u);
    EXPECT_TRUE(pieces->positive->GetComponents<engine::HingeJoint>().empty());
    ASSERT_EQ(Markers(*pieces->positive).size(), 1u);
    // Compares addresses: the marker must be the same object moved across, not a copy, because the
    // rope is tied to that object's body.
    EXPECT_EQ(&Markers(*pieces->positive)[0]->gameObject(), marker);
    EXPECT_TRUE(Markers(*pieces->negative).empty());

    w.Run(3.0);
    const glm::vec3 hook = hooks[0]->transform().position();
    // The block began at y = 5 above a platform at y = 0, so a height over 2 tells a hanging piece
    // from one lying on the platform.
    EXPECT_GT(pieces->positive->transform().position().y, 2.0f) << "the rope holds the cut-off part up";
    EXPECT_LT(glm::distance(marker->transform().position(), hook), 4.5f);
    EXPECT_LT(SliceableObject::DistanceToShape(*pieces->positive, marker->transform().position()), 0.05f);
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// A level may stretch and turn a prop: the hinges still sit on their pins,
// and a stretched block hangs from them once play begins.
TEST_F(SliceableTemplateWorld, AStretchedAndTurnedBlockStillHangsOnItsPins) {
    // All the kinds share one world, so each prop is destroyed at the end of its round and cannot
    // collide with the next one at the same spot.
    for (const SliceableKind& k : kKinds) {
        if (k.hinges == 0) continue;
        const std::string name(engine::EnumName(k.kind));
        GameObject* prop = TemplateOf(k.kind)->Instantiate(*w.rt, &root->transform());
        // The whole pose is set before a frame runs, so no physics step sees the prop half placed.
        // The uneven scale and the 30 degree turn about z mean an anchor must follow both to stay
        // on its pin.
        prop->transform().SetPosition({0.0f, 5.0f, 0.0f});
        prop->transform().SetLocalScale({2.0f, 1.5f, 1.0f});
        prop->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 30.0f))));
        w.rt->Frame(0.02);
        EventManager::TriggerEvent(Events::OnGameStart, std::any{});
        w.Run(1.0);
        std::vector<engine::HingeJoint*> hinges = prop->GetComponentsInChildren<engine::HingeJoint>();
        int blockHinges = 0;
        for (engine::HingeJoint* h : hinges) {
            // The search covers the whole prop and can also find joints off the block, such as the
            // one on a rope marker. Only the block's own hinges are counted.
            if (!h->gameObject().GetComponent<SliceableObject>()) continue;
            ++blockHinges;
            const glm::vec3 pin = h->connectedBody()->transform().position();
            EXPECT_NEAR(glm::distance(h->worldAnchor(), pin), 0.0f, 0.05f) << name;
            EXPECT_LT(SliceableObject::DistanceToShape(h->gameObject(), pin), 0.05f) << name;
        }
        // Without this count a prop that had lost its hinges would pass, as the loop would have
        // nothing to check.
        EXPECT_EQ(blockHinges, k.hinges) << name;
        w.rt->DestroyImmediate(prop);
    }
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

// The kinds above are exactly the templates table's sliceable props.
TEST(SliceableTemplatesTable, EveryKindWithASliceableTemplateIsListed) {
    GameWorld w;
    auto constant = engine::Assets::Load<GameConstant>("game_constant.json");
    ASSERT_TRUE(constant);
    int sliceableRows = 0;
    for (const auto& row : constant->PropToObjects) {
        GameObject* o = row.PropObject->Instantiate(*w.rt);
        const bool sliceable = !o->GetComponentsInChildren<SliceableObject>().empty();
        bool listed = false;
        for (const SliceableKind& k : kKinds) listed |= k.kind == row.PropName_;
        EXPECT_EQ(sliceable, listed) << engine::EnumName(row.PropName_);
        sliceableRows += sliceable;
        w.rt->DestroyImmediate(o);
    }
    // The loop visits only kinds that have a row. This total also catches a listed kind with no
    // row at all.
    EXPECT_EQ(sliceableRows, static_cast<int>(std::size(kKinds)));
}

}  // namespace
