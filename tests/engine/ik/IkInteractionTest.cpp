/*
 * Steps a hero and a cup through frames of 0.05 s and compares hand, arm and grip transforms with
 * values worked out from the reach and release durations. A test starts a hand with
 * StartInteraction, lets Frames advance it, and may end it with StopInteraction, StopAll or by
 * destroying something that takes part. Listeners count the target's events along the way, so the
 * same steps also check when events fire and that they do not repeat. The expected values rest on
 * exact frame counts, so changing the frame length or the template durations shifts them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "IkScene.h"

using namespace ik_test;
using engine::Effector;

namespace {
// Smoothstep for t from 0 to 1: it starts and ends with zero speed and gives 0.5 in the middle.
// The tests use it for both reach and release, for example Ease(3/7) = 0.394 and Ease(0.4) =
// 0.352.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

TEST(IkReach, AHandGetsToItsPointInReachDurationFollowingItAndHoldsOn) {
    IkScene s;
    engine::Transform& hand = s.Hand(Effector::LeftHand);
    engine::Transform& arm = s.Child(s.hero, "LeftArm");
    const glm::vec3 start = hand.position();
    const glm::vec3 shoulder = arm.position();
    // Kept in the arm's own frame, about (0, -0.5, 0), so that transforming it later shows where
    // the arm's end lands after it has turned and stretched.
    const glm::vec3 armEnd = arm.InverseTransformPoint(hand.position());  // where the arm meets the hand
    ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
    EXPECT_TRUE(s.system->IsInInteraction(Effector::LeftHand));
    EXPECT_FALSE(s.system->IsInInteraction(Effector::RightHand));
    EXPECT_EQ(s.system->target(Effector::LeftHand), s.target);
    EXPECT_FALSE(s.system->StartInteraction(Effector::LeftHand, s.target, false)) << "busy, not interrupted";

    s.Frames(3);
    const glm::vec3 goal = s.Grip(Effector::LeftHand).position();
    const glm::vec3 eased = glm::mix(start, goal, Ease(3.0f / 7.0f));
    EXPECT_LT(glm::distance(hand.position(), eased), 1e-4f) << "eased along the way";
    EXPECT_LT(glm::distance(arm.TransformPoint(armEnd), hand.position()), 1e-4f) << "the arm still joins the hand";

    // The cup is moved mid-reach: the hand goes where it is now.
    s.cup->transform().SetPosition(s.cup->transform().position() + glm::vec3(0.3f, 0.2f, 0.0f));
    float last = s.ToGrip(Effector::LeftHand);
    for (int i = 4; i <= 6; ++i) {
        s.Frames(1);
        EXPECT_LT(s.ToGrip(Effector::LeftHand), last) << "frame " << i;
        last = s.ToGrip(Effector::LeftHand);
        EXPECT_GT(last, 1e-3f) << "not there before 0.35 s";
    }
    s.Frames(1);  // 0.35 s
    EXPECT_LT(s.ToGrip(Effector::LeftHand), 1e-5f);
    EXPECT_LT(AngleBetween(hand.rotation(), s.Grip(Effector::LeftHand).rotation()), 1e-3f);
    EXPECT_LT(glm::distance(arm.position(), shoulder), 1e-6f) << "the shoulder stays";
    EXPECT_LT(glm::distance(arm.TransformPoint(armEnd), hand.position()), 1e-4f) << "the arm reaches the hand";
    // The arm is 0.5 long at rest and the grip is now about 1.49 from the shoulder, which makes
    // the scale along y close to 3.
    EXPECT_GT(arm.localScale().y, 1.5f) << "stretched along its length";
    EXPECT_FLOAT_EQ(arm.localScale().x, 1.0f);

    // Holding: it keeps to the cup.
    s.cup->transform().SetPosition(s.cup->transform().position() + glm::vec3(-0.2f, 0.4f, 0.0f));
    // One frame is enough: once the reach is over, the hand is set on the grip without easing.
    s.Frames(1);
    EXPECT_LT(s.ToGrip(Effector::LeftHand), 1e-5f);
    EXPECT_TRUE(s.system->IsInInteraction(Effector::LeftHand));
    EXPECT_EQ(s.system->hand(Effector::RightHand), &s.Hand(Effector::RightHand).gameObject());
    EXPECT_TRUE(s.errors.empty());
}

TEST(IkEvents, FireOnceAtTheirPointEvenWithBothHandsOnOneTarget) {
    IkScene s;
    const double t0 = engine::Time::time();
    ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
    ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
    // Event points are fractions of the reach: Touch at 0.3 of 0.35 s is 0.105 s, so the third
    // frame fires it, and ContinueInteraction at 0.8 is 0.28 s, so the sixth does.
    s.Frames(2);  // 0.1 s of 0.35: below 0.3
    EXPECT_EQ(s.heard["Touch"], 0);
    s.Frames(1);
    EXPECT_EQ(s.heard["Touch"], 1);
    s.Frames(2);  // 0.25 s: below 0.8
    EXPECT_EQ(s.heard["ContinueInteraction"], 0);
    s.Frames(1);
    EXPECT_EQ(s.heard["ContinueInteraction"], 1);
    ASSERT_EQ(s.heardAt["ContinueInteraction"].size(), 1u);
    EXPECT_NEAR(s.heardAt["ContinueInteraction"][0] - t0, 0.3, 1e-6) << "the first frame past 0.8 of the reach";
    s.Frames(10);
    EXPECT_EQ(s.heard["Touch"], 1);
    EXPECT_EQ(s.heard["ContinueInteraction"], 1) << "once for both hands";

    // The right hand lets go and takes hold again while the left holds on: the same session.
    s.system->StopInteraction(Effector::RightHand);
    EXPECT_TRUE(s.system->IsInInteraction(Effector::LeftHand));
    // Just 0.1 s of the 0.25 s release passes, so the hand sets out again on its way back. Its new
    // reach passes both event points, but in a session that has already fired them.
    s.Frames(2);
    ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
    s.Frames(10);
    EXPECT_LT(s.ToGrip(Effector::RightHand), 1e-5f);
    EXPECT_EQ(s.heard["ContinueInteraction"], 1);

    // After letting go of everything, a new session.
    s.system->StopAll();
    s.Frames(10);
    ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
    s.Frames(10);
    EXPECT_EQ(s.heard["Touch"], 2);
    EXPECT_EQ(s.heard["ContinueInteraction"], 2);
}

TEST(IkRelease, StopAllTakesTheHandsAndArmsBackToRest) {
    IkScene s;
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // Local values, because the rest pose is defined in the leaning hero's own frame and the
    // release is blended there too.
    auto pose = [](engine::Transform& t) { return Pose{t.localPosition(), t.localRotation(), t.localScale()}; };
    const char* limbs[] = {"LeftHand", "RightHand", "LeftArm", "RightArm"};
    std::vector<Pose> rest;
    for (const char* p : limbs) rest.push_back(pose(s.Child(s.hero, p)));
    ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
    ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
    s.Frames(9);
    ASSERT_LT(s.ToGrip(Effector::RightHand), 1e-5f);
    const glm::vec3 held = s.Hand(Effector::RightHand).localPosition();

    s.system->StopAll();
    EXPECT_FALSE(s.system->IsInInteraction(Effector::LeftHand));
    EXPECT_FALSE(s.system->IsInInteraction(Effector::RightHand));
    EXPECT_EQ(s.system->target(Effector::LeftHand), nullptr);
    s.Frames(2);  // 0.1 s of 0.25
    // rest[1] is the right hand, following the order of limbs. 0.1 of 0.25 s is 0.4, eased to
    // 0.352 of the way back from the held pose.
    const glm::vec3 between = glm::mix(held, rest[1].position, Ease(0.4f));
    EXPECT_LT(glm::distance(s.Hand(Effector::RightHand).localPosition(), between), 1e-4f);
    s.Frames(3);
    // Five frames complete the 0.25 s. The comparison is exact, so the release must end on the
    // stored pose itself, not on a blend that comes close.
    for (size_t i = 0; i < rest.size(); ++i) {
        const Pose now = pose(s.Child(s.hero, limbs[i]));
        EXPECT_EQ(now.position, rest[i].position) << limbs[i];
        EXPECT_EQ(now.rotation, rest[i].rotation) << limbs[i];
        EXPECT_EQ(now.scale, rest[i].scale) << limbs[i];
    }
    s.cup->transform().SetPosition({0.0f, 0.0f, 0.0f});
    s.Frames(3);
    EXPECT_EQ(s.Hand(Effector::LeftHand).localPosition(), rest[0].position) << "let go of the cup";
}

namespace {
struct GoneCase {
    const char* name;
    std::function<void(IkScene&)> end;
    bool handsStay;  // the hands are still there to look at
};
// Found by GoogleTest through the namespace of GoneCase; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class IkGone : public ::testing::TestWithParam<GoneCase> {};
}  // namespace

TEST_P(IkGone, EndsTheInteractionQuietly) {
    IkScene s;
    const glm::vec3 rest = s.Hand(Effector::LeftHand).localPosition();
    // A reference that can be tested after the object is gone; a plain pointer would dangle in the
    // case that destroys the hero. The system is held in a similar way below.
    const engine::ObjectRef hand = s.Hand(Effector::LeftHand).gameObject().ref();
    ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
    ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
    // 0.15 s: past Touch at 0.105 s and before ContinueInteraction at 0.28 s, so the ending
    // strikes in mid-reach.
    s.Frames(3);
    ASSERT_EQ(s.heard["Touch"], 1);
    const engine::Ref<engine::InteractionSystem> system(s.system);
    GetParam().end(s);
    // One second, longer than a whole reach and release, so a late event or a hand left hanging
    // would show.
    s.Frames(20);
    EXPECT_EQ(s.heard["ContinueInteraction"], 0);
    if (engine::InteractionSystem* alive = system.get()) {
        EXPECT_FALSE(alive->IsInInteraction(Effector::LeftHand));
        EXPECT_FALSE(alive->IsInInteraction(Effector::RightHand));
    }
    if (GetParam().handsStay) {
        ASSERT_TRUE(hand);
        EXPECT_EQ(hand->transform().localPosition(), rest) << "back at rest";
    }
    EXPECT_TRUE(s.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    IkWays, IkGone,
    ::testing::Values(
        GoneCase{"TargetObjectNow", [](IkScene& s) { s.rt->DestroyImmediate(s.cup); }, true},
        GoneCase{"TargetObjectAtFrameEnd", [](IkScene& s) { s.rt->Destroy(s.cup); }, true},
        GoneCase{"TargetComponentNow", [](IkScene& s) { s.rt->DestroyImmediate(s.target); }, true},
        GoneCase{"SystemNow", [](IkScene& s) { s.rt->DestroyImmediate(s.system); }, true},
        GoneCase{"SystemDisabled", [](IkScene& s) { s.system->SetEnabled(false); }, true},
        GoneCase{"CharacterNow", [](IkScene& s) { s.rt->DestroyImmediate(s.hero); }, false},
        GoneCase{"TouchListenerDestroysTheSystem",
                 [](IkScene& s) {
                     // Undone and done again, so that the listener runs inside the reach.
                     s.system->StopAll();
                     s.Frames(10);
                     // The system is destroyed from inside the reach that fires the event, so that
                     // reach must cope with its owner vanishing when the listener returns. Keeping
                     // the subscription in the scene makes the listener outlive this lambda.
                     s.listening.push_back(
                         s.target->AddListener("Touch", [&s] { s.rt->DestroyImmediate(s.system); }));
                     ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
                     ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
                 },
                 true},
        GoneCase{"TouchListenerStopsAll",
                 [](IkScene& s) {
                     s.system->StopAll();
                     s.Frames(10);
                     s.listening.push_back(s.target->AddListener("Touch", [&s] { s.system->StopAll(); }));
                     ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
                     ASSERT_TRUE(s.system->StartInteraction(Effector::RightHand, s.target, false));
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IkReach, InterruptTurnsABusyHandToAnotherTarget) {
    IkScene s;
    engine::GameObject* mug = engine::Assets::LoadTemplate("cup")->Instantiate(*s.rt);
    mug->transform().SetPosition({9.0f, 2.0f, 0.0f});
    auto* other = mug->GetComponent<engine::InteractionTarget>();
    // The scene's own counters hear the first cup alone, so the second needs one of its own.
    int otherHeard = 0;
    auto heardByOther = other->AddListener("ContinueInteraction", [&] { ++otherHeard; });
    ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, s.target, false));
    s.Frames(4);
    ASSERT_TRUE(s.system->StartInteraction(Effector::LeftHand, other, true));
    EXPECT_EQ(s.system->target(Effector::LeftHand), other);
    // The new reach starts from zero: six frames are 0.30 s, not yet there, and the seventh
    // completes 0.35 s.
    s.Frames(6);
    EXPECT_GT(glm::distance(s.Hand(Effector::LeftHand).position(), mug->transform().Find("LeftGrip")->position()), 1e-3f)
        << "a whole reach again, from where it was";
    s.Frames(1);
    EXPECT_LT(glm::distance(s.Hand(Effector::LeftHand).position(), mug->transform().Find("LeftGrip")->position()), 1e-5f);
    EXPECT_EQ(s.heard["ContinueInteraction"], 0) << "the first reach never got there";
    EXPECT_EQ(otherHeard, 1);
}
