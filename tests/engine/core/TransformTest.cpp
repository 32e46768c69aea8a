// Local and world poses through a parent chain, Euler angles, re-parenting and
// finding descendants by path.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

using Transform = engine::Transform;

// Poses are checked by building small object trees in a runtime, setting local values and
// comparing the world values with ones worked out by hand or with plain glm arithmetic. Rotations
// are compared by the angle between them, because different quaternions and different Euler
// triples can describe the same turn. The Euler tests need no objects: they pin the order of the
// axes, then convert to a quaternion and back, including near straight up and down, where the
// angles are ambiguous. The remaining tests cover changing parents, refusing cycles and looking up
// descendants by path.
constexpr float kEps = 1e-4f;

// Compares each component by absolute difference; callers pass a wider eps where conversions add
// rounding error.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
// Angle in degrees of the turn from one rotation to the other (q and -q are one rotation).
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // r is the turn left over between the two. Its vector part has length sin(angle/2) and its w
    // is cos(angle/2), so 0 against 90 degrees gives atan2(0.707, 0.707) = 45, doubled to 90. The
    // absolute value of w makes q and -q agree and keeps the result within 0 to 180. Unlike acos,
    // atan2 stays precise for the tiny angles the tests look for.
    const glm::quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(r.x, r.y, r.z)), std::abs(r.w)));
}
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float degrees = 1e-3f) {
    EXPECT_LT(DegreesBetween(a, b), degrees) << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w
                                             << "," << b.x << "," << b.y << "," << b.z << ")";
}
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

class CoreTransform : public ::testing::Test {
protected:
    engine::Runtime rt;
};

TEST_F(CoreTransform, WorldPoseComposesThroughTheParents) {
    engine::GameObject* root = rt.CreateObject("Root");
    root->transform().SetLocalPosition({10, 0, 0});
    root->transform().SetLocalRotation(AboutZ(90));
    root->transform().SetLocalScale({2, 2, 2});
    engine::GameObject* arm = rt.CreateObject("Arm", &root->transform());
    arm->transform().SetLocalPosition({1, 0, 0});
    arm->transform().SetLocalRotation(AboutZ(30));
    arm->transform().SetLocalScale({1, 3, 1});
    engine::GameObject* hand = rt.CreateObject("Hand", &arm->transform());
    hand->transform().SetLocalPosition({0, 1, 0});

    Transform& t = arm->transform();
    ExpectVec(t.position(), {10, 2, 0});  // (1,0,0) scaled by 2, turned 90 degrees
    ExpectSameRotation(t.rotation(), AboutZ(120));
    ExpectVec(t.eulerAngles(), {0, 0, 120});
    // The scales multiply per axis down the chain: 2*1, 2*3, 2*1.
    ExpectVec(t.lossyScale(), {2, 6, 2});
    // Hand: (0,1,0) in the arm -> scaled to (0,3,0), turned 30 -> (-1.5, 2.598), then the root.
    const glm::vec3 inRoot = glm::vec3(1, 0, 0) + AboutZ(30) * glm::vec3(0, 3, 0);
    // inRoot is about (-0.5, 2.598, 0). Doubled by the root's scale it is (-1, 5.196, 0), turned
    // 90 degrees (-5.196, -1, 0), and moved by 10 about (4.804, -1, 0).
    const glm::vec3 world = glm::vec3(10, 0, 0) + AboutZ(90) * (2.0f * inRoot);
    ExpectVec(hand->transform().position(), world);
    // glm matrices are stored by column, so column 3 holds the translation.
    ExpectVec(glm::vec3(hand->transform().localToWorldMatrix()[3]), world);
    ExpectVec(arm->transform().TransformPoint({0, 1, 0}), world);
    ExpectVec(arm->transform().InverseTransformPoint(world), {0, 1, 0});
    // A direction takes only the rotation: the root's offset of 10 and scale of 2 leave no trace
    // in the result.
    ExpectVec(root->transform().TransformDirection({1, 0, 0}), {0, 1, 0});

    // Writing world values stores the matching local ones.
    hand->transform().SetPosition({4, 5, 6});
    ExpectVec(hand->transform().position(), {4, 5, 6});
    ExpectVec(arm->transform().TransformPoint(hand->transform().localPosition()), {4, 5, 6});
    hand->transform().SetRotation(AboutZ(10));
    ExpectSameRotation(hand->transform().rotation(), AboutZ(10));
    // The arm's world turn is 120 degrees, so a world turn of 10 is stored as 10 - 120 = -110.
    ExpectSameRotation(hand->transform().localRotation(), AboutZ(-110));
    hand->transform().SetPositionAndRotation({0, 0, 0}, AboutZ(-45));
    ExpectVec(hand->transform().position(), {0, 0, 0});
    ExpectSameRotation(hand->transform().rotation(), AboutZ(-45));

    // Moving the root moves the whole tree.
    root->transform().SetLocalPosition({0, 0, 0});
    // World poses were already read above, so a value kept from then would still give (10,2,0).
    // With the root at the origin it is 2*(1,0,0) turned 90 degrees.
    ExpectVec(arm->transform().position(), {0, 2, 0});
}

TEST(CoreEuler, AnglesApplyAboutZThenXThenY) {
    // z 90 takes x to y, then x 90 takes y to z, then y 90 takes z to x.
    ExpectVec(engine::EulerToQuat({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
    ExpectVec(engine::EulerToQuat({90, 90, 90}) * glm::vec3(1, 0, 0), {1, 0, 0});
    // The single-axis lines fix the sign of each turn, which the combined ones alone would leave
    // harder to trace.
    ExpectVec(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(engine::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    ExpectVec(engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
}

// The two triples differ when the input lies outside the range read back, or when another triple
// describes the same rotation.
struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;  // the angles read back, each in [0, 360)
};
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
}
class CoreEulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(CoreEulerRoundTrip, ReadsBackTheSameRotation) {
    const auto& c = GetParam();
    const glm::quat q = engine::EulerToQuat(c.in);
    const glm::vec3 back = engine::QuatToEuler(q);
    ExpectVec(back, c.out, 2e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        // The upper bound is strict: a full turn must read as 0. A tiny negative angle plus 360
        // can round to exactly 360 in float, which this rejects.
        EXPECT_LT(back[i], 360.0f);
    }
    // Checks the rotation as well as the angles, so a listed triple that describes a different
    // turn cannot pass.
    ExpectSameRotation(engine::EulerToQuat(back), q);
}

// For x = 120 the angle folds to 180 - 120 = 60 while y and z each gain 180. At x = 90 the y and z
// turns share an axis and only y - z matters, so (90,50,20) reads back as (90,30,0). At x = -90 it
// is y + z, so (-90,30,20) gives y = 50 and z = 0.
INSTANTIATE_TEST_SUITE_P(
    Core, CoreEulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 0, 90}, {0, 0, 90}},
                      EulerCase{{0, 0, -90}, {0, 0, 270}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
                      EulerCase{{0, 0, 359.9f}, {0, 0, 359.9f}}, EulerCase{{0, 0, 720}, {0, 0, 0}},
                      EulerCase{{30, 45, 60}, {30, 45, 60}}, EulerCase{{10, 200, 300}, {10, 200, 300}},
                      EulerCase{{-30, -45, -60}, {330, 315, 300}}, EulerCase{{0, 180, 0}, {0, 180, 0}},
                      EulerCase{{89, 30, 10}, {89, 30, 10}}, EulerCase{{271, 30, 10}, {271, 30, 10}},
                      // Beyond 90 in x the same rotation reads back with x folded.
                      EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}},
                      // Looking straight up or down: z folds into y.
                      EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 50, 20}, {90, 30, 0}},
                      EulerCase{{-90, 30, 20}, {270, 50, 0}}));

// Within a fraction of a degree of looking straight up or down the angles read
// back fold, but the rotation they give is the same one.
TEST(CoreEuler, NearStraightUpOrDownTheRotationSurvives) {
    // Only the largest error is kept and checked once at the end, so a failure reports one worst
    // angle instead of thousands of lines.
    float worst = 0.0f;
    glm::vec3 worstAt{0.0f};
    // Sweeps one degree to either side of both poles in steps of about 0.01, with several y and z
    // values at each step.
    for (float base : {90.0f, 270.0f})
        for (float dx = -1.0f; dx <= 1.0f; dx += 0.01f)
            for (float y : {0.0f, 30.0f, 200.0f})
                for (float z : {10.0f, 90.0f, 170.0f, 250.0f}) {
                    const glm::vec3 e{base + dx, y, z};
                    const glm::quat q = engine::EulerToQuat(e);
                    const float err = DegreesBetween(q, engine::EulerToQuat(engine::QuatToEuler(q)));
                    if (err > worst) {
                        worst = err;
                        worstAt = e;
                    }
                }
    EXPECT_LT(worst, 1e-3f) << "at (" << worstAt.x << ", " << worstAt.y << ", " << worstAt.z << ")";
}

TEST_F(CoreTransform, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    engine::GameObject* a = rt.CreateObject("A");
    a->transform().SetLocalPosition({3, 4, 0});
    a->transform().SetLocalRotation(AboutZ(60));
    a->transform().SetLocalScale({2, 2, 1});
    engine::GameObject* b = rt.CreateObject("B");
    b->transform().SetLocalPosition({-1, 2, 5});
    b->transform().SetLocalEulerAngles({0, 0, 45});
    b->transform().SetLocalScale({4, 2, 3});
    engine::GameObject* o = rt.CreateObject("O");
    o->transform().SetLocalPosition({1, 1, 1});
    o->transform().SetLocalEulerAngles({0, 0, 10});
    o->transform().SetLocalScale({4, 4, 2});

    // Records the world pose, changes the parent and expects the same world pose. The calls run in
    // sequence, so each starts from the parent the previous one set: none to A, A to B, then B to
    // none.
    auto check = [&](Transform* parent) {
        const glm::vec3 pos = o->transform().position();
        const glm::quat rot = o->transform().rotation();
        const glm::vec3 scale = o->transform().lossyScale();
        o->transform().SetParent(parent);
        EXPECT_EQ(o->transform().parent(), parent);
        ExpectVec(o->transform().position(), pos);
        ExpectSameRotation(o->transform().rotation(), rot);
        ExpectVec(o->transform().lossyScale(), scale);
    };
    check(&a->transform());
    // The local scale is divided by the new parent's to keep the world one: (4,4,2) / (2,2,1) =
    // (2,2,2).
    ExpectVec(o->transform().localScale(), {2, 2, 2});
    check(&b->transform());
    EXPECT_EQ(a->transform().childCount(), 0u);
    EXPECT_EQ(b->transform().childCount(), 1u);
    check(nullptr);
    // An object that loses its parent joins the end of the root list.
    EXPECT_EQ(rt.roots().back(), o);

    // Keeping the local pose instead.
    const glm::vec3 local = o->transform().localPosition();
    // With false the local values stay and the world pose moves. Local (1,1,1) scaled by (2,2,1),
    // turned 60 degrees and shifted by (3,4,0) ends near (2.268, 6.732, 1).
    o->transform().SetParent(&a->transform(), false);
    ExpectVec(o->transform().localPosition(), local);
    ExpectVec(o->transform().position(), a->transform().TransformPoint(local));
    EXPECT_TRUE(o->transform().IsChildOf(a->transform()));
}

// B is already under A, so putting A under B would form a loop with no root. The call leaves both
// parents as they were, without throwing, and an object as its own parent is refused the same way.
TEST_F(CoreTransform, SetParentRefusesACycle) {
    engine::GameObject* a = rt.CreateObject("A");
    engine::GameObject* b = rt.CreateObject("B", &a->transform());
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(CoreTransform, FindWalksAPathOfNames) {
    engine::GameObject* body = rt.CreateObject("Body");
    engine::GameObject* arm = rt.CreateObject("Arm", &body->transform());
    engine::GameObject* hand = rt.CreateObject("Hand", &arm->transform());
    engine::GameObject* leg = rt.CreateObject("Leg", &body->transform());
    rt.CreateObject("Hand", &leg->transform());  // same name elsewhere

    Transform& b = body->transform();
    EXPECT_EQ(b.Find("Arm"), &arm->transform());
    EXPECT_EQ(b.Find("Arm/Hand"), &hand->transform());
    // The path decides which of the two objects named "Hand" is found, not the order in which they
    // were made.
    EXPECT_NE(b.Find("Leg/Hand"), &hand->transform());
    ASSERT_NE(b.Find("Leg/Hand"), nullptr);
    EXPECT_EQ(b.Find(""), &b);
    EXPECT_EQ(b.Find("Hand"), nullptr);  // only direct children at each step
    EXPECT_EQ(b.Find("Arm/Finger"), nullptr);
    EXPECT_EQ(b.Find("Arm/Hand/Finger"), nullptr);
    // A path starts below the object it is called on, so the object's own name finds nothing,
    // while the empty path above gives the object itself.
    EXPECT_EQ(b.Find("Body"), nullptr);
    EXPECT_EQ(hand->transform().root(), &b);
    // The index counts within one parent: Hand is first under Arm, while Leg is second under Body,
    // after Arm.
    EXPECT_EQ(hand->transform().GetSiblingIndex(), 0u);
    EXPECT_EQ(leg->transform().GetSiblingIndex(), 1u);
}

}  // namespace
