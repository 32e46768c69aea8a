// Sliceable props: a cut frees both pieces and plays the slice sound; a frame
// later the pieces sort out their hinges (the part cut off a one-hinge block
// falls in the gameplay plane, the part nearer the anchor keeps hanging, a
// tie leaves the hinge to the positive piece, a two-hinge block cut between
// its hinges hangs from both); hard hits give a light haptic, throttled, and
// the head gives none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectManagers.h"
#include "GameWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Recorder.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/SoundManager.h"
#include "slicing/SliceableObject.h"

using engine::GameObject;
using engine::RigidbodyConstraints;

namespace {

// What a piece gets when it loses its last hinge: it can move in x and y and turn about z, but not
// leave the gameplay plane. The tests compare for equality, so an extra or missing flag fails
// them.
constexpr RigidbodyConstraints kFalling =
    RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;

// A level root with a sound manager, still anchors and a 4 by 0.4 block of
// the sliceable props' layer hung from them, as the level places props.
struct SliceableObjectTest : ::testing::Test {
    GameWorld w;
    GameObject* root = nullptr;

    void SetUp() override {
        root = w.rt->CreateObject("LEVEL");
        AddSliceSoundManager(*w.rt);
    }

    // Kinematic, so the weight hanging from it cannot move it. The returned body is what the tests
    // compare with a hinge's connectedBody.
    engine::Rigidbody* Anchor(const glm::vec3& at) {
        GameObject* a = w.rt->CreateObject("HingePoint", &root->transform());
        a->transform().SetPosition(at);
        auto* rb = a->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        return rb;
    }

    // Builds a block of mass 2 with one hinge per entry in anchors; an empty list gives a block
    // without hinges. By default it is kinematic and stays still until a cut frees the pieces.
    // Pass false where it must rest on a floor under its own weight.
    GameObject* Block(const glm::vec3& at, const std::vector<engine::Rigidbody*>& anchors, bool kinematic = true) {
        GameObject* o = w.rt->CreateObject("SliceableBlock", &root->transform());
        o->SetLayer(13);
        o->SetTag("Prop");
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetMass(2.0f);
        rb->SetKinematic(kinematic);
        o->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 0.4f, 1.0f});
        o->AddComponent<engine::MeshRenderer>()->SetMesh(
            std::make_shared<engine::Mesh>(engine::MeshFactory::Box({4.0f, 0.4f, 1.0f})));
        for (engine::Rigidbody* a : anchors) {
            auto* hinge = o->AddComponent<engine::HingeJoint>();
            hinge->SetConnectedBody(a);
            // The hinge anchor is in the block's own space. A plain subtraction is enough because
            // the block is neither turned nor scaled: an anchor at (-1.8, 3) on a block at (0, 3)
            // gives (-1.8, 0).
            hinge->SetAnchor(a->transform().position() - at);
        }
        o->AddComponent<SliceableObject>();
        return o;
    }

    // Cuts during a frame's update, as the blade's flight does, and returns
    // after that frame.
    std::optional<engine::SlicedPieces> Cut(GameObject* prop, const glm::vec3& point, const glm::vec3& normal) {
        // Filled in by the callback through a reference, which is sound because the frame that
        // runs it ends before this function returns. It stays empty if no cut was made, so callers
        // assert on it before using the pieces.
        std::optional<engine::SlicedPieces> pieces;
        auto* sliceable = prop->GetComponent<SliceableObject>();
        sliceable->Invoke([&] { pieces = sliceable->Slice(point, normal); }, 0.0f);
        w.rt->Frame(0.02);
        return pieces;
    }

    static int Count(const char* category, const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Recorder::Category(category)) n += e["name"] == name;
        return n;
    }
    // Looks the hinges up afresh on each call. Call it again after a frame instead of keeping the
    // result, since sorting removes hinges and would leave old pointers dangling.
    static std::vector<engine::HingeJoint*> Hinges(const GameObject& o) { return o.GetComponents<engine::HingeJoint>(); }
};

// The cut normal points to +x, so the positive piece is the one right of cutX and the negative
// piece the one left of it.
struct OneHingeCase {
    std::string name;
    float anchorX;  // on the block, which spans x in [-2, 2]
    float cutX;     // a vertical cut; its normal points to +x
    // The piece farther from the anchor falls. With the anchor at -1.8 and the cut at 0.5, the
    // negative piece spans [-2, 0.5] and contains the anchor, while the positive one starts 2.3
    // away, so this is true.
    bool positiveFalls;
    // Lets gtest print a failing case by its name.
    friend std::ostream& operator<<(std::ostream& os, const OneHingeCase& c) { return os << c.name; }
};
struct SliceableObjectOneHinge : SliceableObjectTest, ::testing::WithParamInterface<OneHingeCase> {};

TEST_P(SliceableObjectOneHinge, TheCutOffPartFallsAndTheNearerPartKeepsHanging) {
    const OneHingeCase& c = GetParam();
    engine::Rigidbody* anchor = Anchor({c.anchorX, 3.0f, 0.0f});
    GameObject* block = Block({0.0f, 3.0f, 0.0f}, {anchor});
    w.rt->Frame(0.02);
    auto pieces = Cut(block, {c.cutX, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pieces);
    GameObject* falling = c.positiveFalls ? pieces->positive : pieces->negative;
    GameObject* hanging = c.positiveFalls ? pieces->negative : pieces->positive;
    // Both free at once; the hinges wait a frame.
    EXPECT_FALSE(pieces->negative->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(pieces->positive->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(Count("sounds", "Slice"), 1);
    // Both pieces start with a copy of the hinge, so even the one about to fall still has it here.
    // The haptic belongs to the sorting a frame later and must not have played yet.
    EXPECT_EQ(Hinges(*falling).size(), 1u);
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 0);
    w.rt->Frame(0.02);
    EXPECT_TRUE(Hinges(*falling).empty());
    ASSERT_EQ(Hinges(*hanging).size(), 1u);
    // The hinge that stays must still be tied to the original anchor body, not just exist.
    EXPECT_EQ(Hinges(*hanging)[0]->connectedBody(), anchor);
    EXPECT_EQ(falling->GetComponent<engine::Rigidbody>()->constraints(), kFalling);
    EXPECT_EQ(hanging->GetComponent<engine::Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 1);

    // Read after the sorting, so the drop is measured from where the piece starts to fall free.
    const float fallingY = falling->transform().position().y;
    w.Run(1.0);
    EXPECT_LT(falling->transform().position().y, fallingY - 3.0f) << "the cut-off part falls";
    EXPECT_NEAR(falling->transform().position().z, 0.0f, 1e-6f);
    const glm::vec3 pin = Hinges(*hanging)[0]->worldAnchor();
    EXPECT_NEAR(glm::distance(pin, anchor->transform().position()), 0.0f, 0.05f) << "the nearer part hangs on";
    // Still one after a second of simulation: the sorting and its haptic do not repeat on later
    // frames.
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 1);
}

// The cases come in mirrored pairs, so the falling side has to follow from the distance to the
// anchor and not from the sign of the normal. With the centre hinge and a cut at 0.8, the positive
// piece is 0.8 away and the negative one 0.
INSTANTIATE_TEST_SUITE_P(
    Cuts, SliceableObjectOneHinge,
    ::testing::Values(OneHingeCase{"LeftEndHingeCutRight", -1.8f, 0.5f, true},
                      OneHingeCase{"RightEndHingeCutLeft", 1.8f, -0.5f, false},
                      OneHingeCase{"CentreHingeCutRightOfIt", 0.0f, 0.8f, true},
                      OneHingeCase{"CentreHingeCutLeftOfIt", 0.0f, -0.8f, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SliceableObjectTest, WithEqualDistancesThePositiveKeepsTheHinge) {
    // Anchors right above and below the cut line: the nearest points of both
    // pieces are the corners they share on the cut, at the same distance.
    for (float anchorY : {4.0f, 2.0f, 5.5f}) {
        // The anchor's x equals the cut's x, which is what makes the two distances tie.
        engine::Rigidbody* anchor = Anchor({0.5f, anchorY, 0.0f});
        GameObject* block = Block({0.0f, 3.0f, 0.0f}, {anchor});
        w.rt->Frame(0.02);
        auto pieces = Cut(block, {0.5f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        ASSERT_TRUE(pieces);
        // A short frame: no physics step moves the pieces before they are compared.
        w.rt->Frame(0.005);
        const glm::vec3 at = anchor->transform().position();
        // Compared exactly and not with a tolerance: a rounding difference would let the distance
        // pick the winner, and the tie rule would go untested.
        EXPECT_EQ(SliceableObject::DistanceToShape(*pieces->negative, at),
                  SliceableObject::DistanceToShape(*pieces->positive, at)) << anchorY;
        // The block's half height is 0.2, so its edges lie at y = 2.8 and 3.2. Anchors at 4 and 2
        // are both 0.8 away, and one at 5.5 is 2.3 away.
        EXPECT_NEAR(SliceableObject::DistanceToShape(*pieces->positive, at), std::abs(anchorY - 3.0f) - 0.2f, 1e-4f);
        EXPECT_EQ(Hinges(*pieces->positive).size(), 1u) << anchorY;
        EXPECT_TRUE(Hinges(*pieces->negative).empty()) << anchorY;
        EXPECT_EQ(pieces->negative->GetComponent<engine::Rigidbody>()->constraints(), kFalling) << anchorY;
        EXPECT_EQ(pieces->positive->GetComponent<engine::Rigidbody>()->constraints(), RigidbodyConstraints::None);
        // Clears the pieces and the anchor, then runs a frame, so that the next round's block does
        // not share its place with them.
        w.rt->Destroy(pieces->negative);
        w.rt->Destroy(pieces->positive);
        w.rt->Destroy(&anchor->gameObject());
        w.rt->Frame(0.02);
    }
}

TEST_F(SliceableObjectTest, ATwoHingeBlockCutBetweenItsHingesHangsEachPieceOnItsOwn) {
    engine::Rigidbody* left = Anchor({-1.5f, 3.0f, 0.0f});
    engine::Rigidbody* right = Anchor({1.5f, 3.0f, 0.0f});
    GameObject* block = Block({0.0f, 3.0f, 0.0f}, {left, right});
    w.rt->Frame(0.02);
    // The normal points up and to the right: the positive piece is the right one.
    auto pieces = Cut(block, {0.3f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pieces);
    // Before the sorting, both pieces carry copies of both hinges; a frame later each has dropped
    // the one belonging to the other side.
    EXPECT_EQ(Hinges(*pieces->negative).size(), 2u);
    EXPECT_EQ(Hinges(*pieces->positive).size(), 2u);
    w.rt->Frame(0.02);
    ASSERT_EQ(Hinges(*pieces->negative).size(), 1u);
    ASSERT_EQ(Hinges(*pieces->positive).size(), 1u);
    EXPECT_EQ(Hinges(*pieces->negative)[0]->connectedBody(), left);
    EXPECT_EQ(Hinges(*pieces->positive)[0]->connectedBody(), right);
    // Losing one of two hinges is not falling: the piece still hangs, so it gets no constraints.
    // The haptic counts once for the cut, though both pieces had a hinge to drop.
    EXPECT_EQ(pieces->negative->GetComponent<engine::Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 1);
    // The positive piece spans x in [0.3, 2]: 1.8 from the left anchor, on the right one.
    const auto info = w.Messages(engine::LogLevel::Info);
    // The line gives each anchor's position with the piece's distance to it. The negative piece
    // spans [-2, 0.3] and is 0 from the left anchor and 1.2 from the right one, so a line for it
    // would read differently and leave this count at 1.
    EXPECT_EQ(std::count(info.begin(), info.end(), "(-1.50, 3.00, 0.00) 1.8000 (1.50, 3.00, 0.00) 0.0000"), 1);

    w.Run(1.0);
    for (GameObject* piece : {pieces->negative, pieces->positive}) {
        engine::HingeJoint* hinge = Hinges(*piece)[0];
        EXPECT_NEAR(glm::distance(hinge->worldAnchor(), hinge->connectedBody()->transform().position()), 0.0f, 0.05f);
        EXPECT_GT(piece->transform().position().y, 1.0f) << "hangs rather than falls";
        // Each half swings down from its own pin: the two cut faces, flat on
        // each other at the cut, do not wedge them up like an arch.
        EXPECT_LT(piece->transform().position().y, 2.8f) << piece->name() << " swings down on its hinge";
    }
}

TEST_F(SliceableObjectTest, APieceIsCutAgainAndSortsItsOwnHinge) {
    engine::Rigidbody* anchor = Anchor({-1.8f, 3.0f, 0.0f});
    GameObject* block = Block({0.0f, 3.0f, 0.0f}, {anchor});
    w.rt->Frame(0.02);
    auto first = Cut(block, {1.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(first);
    // The first cut's hinges must be sorted before the second cut, so that the hanging piece
    // passes on a single settled hinge.
    w.rt->Frame(0.02);
    ASSERT_EQ(Hinges(*first->negative).size(), 1u);
    // The hanging piece spans about [-2, 1], so cutting at 0 leaves about 2 units on the anchor's
    // side and 1 on the other.
    auto second = Cut(first->negative, {0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(second);
    w.rt->Frame(0.02);
    EXPECT_EQ(Hinges(*second->negative).size(), 1u);
    EXPECT_TRUE(Hinges(*second->positive).empty());
    EXPECT_EQ(second->positive->GetComponent<engine::Rigidbody>()->constraints(), kFalling);
    EXPECT_EQ(Count("sounds", "Slice"), 2);
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 2);
    // The first cut left 3 of the 4 units of length on the hanging piece.
    const float a = second->negative->GetComponent<engine::Rigidbody>()->mass();
    const float b = second->positive->GetComponent<engine::Rigidbody>()->mass();
    // Mass follows the share of the block: 2 × 3/4 = 1.5 for the hanging piece, then roughly 1.0
    // and 0.5 after the second cut. The lower bounds below leave room for the piece having swung a
    // little between the cuts.
    EXPECT_NEAR(a + b, 2.0f * 3.0f / 4.0f, 1e-3f);
    EXPECT_GT(a, 0.8f);
    EXPECT_GT(b, 0.4f);
}

TEST_F(SliceableObjectTest, BothPartsOfAFallingPieceCutAgainKeepFallingInThePlane) {
    engine::Rigidbody* anchor = Anchor({-1.8f, 3.0f, 0.0f});
    GameObject* block = Block({0.0f, 3.0f, 0.0f}, {anchor});
    w.rt->Frame(0.02);
    auto first = Cut(block, {-0.5f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(first);
    w.rt->Frame(0.02);
    ASSERT_EQ(first->positive->GetComponent<engine::Rigidbody>()->constraints(), kFalling);
    // Read after the frame because the piece is already moving; the second cut is placed relative
    // to it. The cut plane is vertical, so the fixed y of 3 in its point does not matter however
    // far the piece has dropped.
    const float x = first->positive->transform().position().x;
    auto second = Cut(first->positive, {x + 0.7f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(second);
    w.rt->Frame(0.02);
    // This piece has no hinge left to lose, so its parts must take the falling constraints over
    // from it. Compare a prop that never had hinges, whose pieces end up with none.
    EXPECT_EQ(second->negative->GetComponent<engine::Rigidbody>()->constraints(), kFalling);
    EXPECT_EQ(second->positive->GetComponent<engine::Rigidbody>()->constraints(), kFalling);
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 2);
}

TEST_F(SliceableObjectTest, APropWithoutHingesBecomesTwoFreePieces) {
    GameObject* block = Block({0.0f, 3.0f, 0.0f}, {});
    w.rt->Frame(0.02);
    auto pieces = Cut(block, {0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pieces);
    w.rt->Frame(0.02);
    // No hinge was lost, so neither piece is held to the gameplay plane, yet the cut still gives
    // its haptic.
    EXPECT_EQ(pieces->negative->GetComponent<engine::Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(pieces->positive->GetComponent<engine::Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(Count("haptics", "HeavyImpact"), 1);
    w.Run(0.5);
    // Both started at about y = 3, as a kinematic block that would have stayed there; dropping
    // below 2 shows that the cut released them.
    EXPECT_LT(pieces->negative->transform().position().y, 2.0f);
    EXPECT_LT(pieces->positive->transform().position().y, 2.0f);
}

// One ball dropped on a resting prop, with the number of light haptics expected from it.
struct StrikeCase {
    std::string name;
    std::string tag;    // of the falling ball
    float mass;         // of the ball
    float height;       // of its drop onto the resting prop
    int lightImpacts;
    friend std::ostream& operator<<(std::ostream& os, const StrikeCase& c) { return os << c.name; }
};
struct SliceableObjectStrike : SliceableObjectTest, ::testing::WithParamInterface<StrikeCase> {};

TEST_P(SliceableObjectStrike, OnlyAHardHitThatIsNotTheHeadGivesAHaptic) {
    const StrikeCase& c = GetParam();
    // The floor's top lies at y = 0, so the prop at 0.2 starts resting on it and its own top is at
    // 0.4.
    GameObject* floor = w.rt->CreateObject("Floor", &root->transform());
    floor->SetTag("Platform");
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 1.0f});
    GameObject* prop = Block({0.0f, 0.2f, 0.0f}, {}, false);
    // The prop settles before the ball exists, so its own contact with the floor is checked apart
    // from the strike.
    w.Run(0.5);
    EXPECT_EQ(Count("haptics", "LightImpact"), 0) << "settling on the floor is no hard hit";

    GameObject* ball = w.rt->CreateObject("Ball", &root->transform());
    ball->SetTag(c.tag);
    // Prop top plus ball radius puts the resting centre at 0.7; the drop height is added to that,
    // so a drop of 3 starts at 3.7.
    ball->transform().SetPosition({0.5f, 0.4f + 0.3f + c.height, 0.0f});
    ball->AddComponent<engine::Rigidbody>()->SetMass(c.mass);
    ball->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
    w.Run(1.0);
    EXPECT_EQ(Count("haptics", "LightImpact"), c.lightImpacts);
    EXPECT_NEAR(ball->transform().position().y, 0.4f + 0.3f, 0.05f) << "the ball came to rest on the prop";
    // The prop's centre stays above the floor's top, so the strike did not drive it through.
    EXPECT_GT(prop->transform().position().y, 0.0f);
}

// HardRock and HardHead differ in the tag alone, so it is the tag that silences the second.
// SoftTouch keeps the Rock tag and is silent because the hit is weak.
INSTANTIATE_TEST_SUITE_P(Strikes, SliceableObjectStrike,
                         ::testing::Values(StrikeCase{"HardRock", "Rock", 5.0f, 3.0f, 1},
                                           StrikeCase{"HardHead", "Head", 5.0f, 3.0f, 0},
                                           StrikeCase{"SoftTouch", "Rock", 0.01f, 0.01f, 0}),
                         [](const auto& info) { return info.param.name; });

// Hits are handed straight to OnCollisionEnter, which fixes their strength and timing. The prop is
// kinematic and the rock has no collider, so the physics adds no hits of its own.
TEST_F(SliceableObjectTest, HardHitsGiveAtMostOneHapticEveryFifthOfASecond) {
    GameObject* prop = Block({0.0f, 3.0f, 0.0f}, {});
    auto* sliceable = prop->GetComponent<SliceableObject>();
    GameObject* rock = w.rt->CreateObject("Rock", &root->transform());
    rock->SetTag("Rock");
    w.rt->Frame(0.02);
    engine::Collision hit;
    hit.gameObject = rock;
    // 2 kg given 101 m/s^2 over one step, and just under the bar.
    const float step = engine::Time::fixedDeltaTime();
    engine::Collision weak = hit;
    // Impulse divided by the prop's mass of 2 and by the step gives the acceleration, 99 here and
    // 101 for the hard hit, so the bar lies between them.
    weak.impulse = {0.0f, 2.0f * 99.0f * step, 0.0f};
    hit.impulse = {0.0f, 2.0f * 101.0f * step, 0.0f};
    sliceable->OnCollisionEnter(weak);
    EXPECT_EQ(Count("haptics", "LightImpact"), 0);
    // A weak hit must not start the wait either, or the hard hit right after it would be
    // swallowed.
    EXPECT_TRUE(sliceable->canPlayImpactHaptik());
    sliceable->OnCollisionEnter(hit);
    EXPECT_EQ(Count("haptics", "LightImpact"), 1);
    w.Run(0.1);
    sliceable->OnCollisionEnter(hit);
    EXPECT_EQ(Count("haptics", "LightImpact"), 1) << "still throttled";
    EXPECT_FALSE(sliceable->canPlayImpactHaptik());
    // Now 0.22 s after the haptic, past the 0.2 s wait, but just 0.12 s after the hit that was
    // held back. Being ready again shows that a throttled hit does not restart the wait.
    w.Run(0.12);
    EXPECT_TRUE(sliceable->canPlayImpactHaptik());
    sliceable->OnCollisionEnter(hit);
    EXPECT_EQ(Count("haptics", "LightImpact"), 2);
}

}  // namespace
