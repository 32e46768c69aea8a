/*
 * Checks which contact and trigger reports a soft ball hands to its listeners, and that these end
 * when the soft body goes. Listeners hear the ring's sub-bodies, while a ReportLog on the ball's
 * own object records the centre, so the two can be told apart. The removal tests count objects,
 * joints and bodies before and after to show that the ring leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../physics/ReportLog.h"
#include "SoftBall.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

using namespace softbody_test;
using engine::Rigidbody;
using engine::SoftBody;
using physics_test::ReportLog;

namespace {
// Searching backwards from position 0 can match just the start of the name, so this is a prefix
// test.
bool IsSubBody(const std::string& name) { return name.rfind("SubBody", 0) == 0; }
}  // namespace

TEST(SoftBodyReports, EachSubBodyContactBeginReachesTheListenerOnce) {
    PhysicsScene s;
    engine::GameObject* floor = Floor(s);
    auto* floorLog = floor->AddComponent<ReportLog>();
    // The ring's reach of 0.5 + 0.1 is the starting height, so the ball begins with its underside
    // at floor level.
    SoftBody* soft = SoftBall(s, {0.0f, kRing + kSubRadius, 0.0f});
    auto* ballLog = soft->gameObject().AddComponent<ReportLog>();
    struct Heard {
        std::string self, other;
    };
    // Names are copied out, so the checks after the run do not depend on the collision passed to
    // the listener.
    std::vector<Heard> heard;
    auto hearing = soft->AddContactBeginListener([&](const engine::Collision& c) {
        heard.push_back({c.thisCollider->gameObject().name(), c.gameObject->name()});
    });
    s.Steps(20);
    // Rolled along so that sub-bodies leave the floor and touch it again.
    Push(*soft, {5.0f, 0.0f, 0.0f});
    s.Steps(150);
    // The floor keeps its own log, which gives a count of contact begins that does not come from
    // the soft body.
    int begins = 0;
    for (const auto& e : floorLog->entries)
        if (e.kind == "enter") {
            EXPECT_TRUE(IsSubBody(e.other)) << e.other << ": only the ring touches the floor";
            ++begins;
        }
    ASSERT_EQ(static_cast<int>(heard.size()), begins) << "one call per contact begin";
    // A set drops repeats, so 12 entries mean 12 different sub-bodies, however often each one
    // landed.
    std::set<std::string> touched;
    for (const auto& h : heard) {
        EXPECT_TRUE(IsSubBody(h.self));
        EXPECT_EQ(h.other, "Floor");
        touched.insert(h.self);
    }
    EXPECT_EQ(touched.size(), 12u) << "rolling round, every sub-body came down on the floor";
    EXPECT_GT(begins, 12);
    EXPECT_EQ(ballLog->Count("enter"), 0) << "the ring's contacts are not the centre's";
    EXPECT_EQ(ballLog->Count("stay"), 0);
}

TEST(SoftBodyReports, TriggerEntriesOfTheRingAndOfTheCentre) {
    PhysicsScene s;
    engine::GameObject* zone = s.StaticBox("Zone", {0.0f, 0.0f, 0.0f}, {6.0f, 0.5f, 1.0f});
    // As a trigger the zone reports the ball but does not hold it up.
    zone->GetComponent<engine::Collider>()->SetTrigger(true);
    SoftBody* soft = SoftBall(s, {0.0f, 2.0f, 0.0f});
    auto* ballLog = soft->gameObject().AddComponent<ReportLog>();
    std::vector<std::string> entered;
    engine::Subscription entering = soft->AddTriggerEnterListener([&](engine::Collider& other) { entered.push_back(other.gameObject().name()); });
    int contacts = 0;
    auto touching = soft->AddContactBeginListener([&](const engine::Collision&) { ++contacts; });
    s.Steps(60);  // falls through the zone
    ASSERT_LT(soft->transform().position().y, -1.5f);
    // Twelve and not thirteen: the centre passes through too, but its entry goes to ballLog and
    // not to this listener.
    EXPECT_EQ(entered.size(), 12u) << "each sub-body once";
    for (const auto& name : entered) EXPECT_EQ(name, "Zone");
    EXPECT_EQ(contacts, 0);
    EXPECT_EQ(ballLog->Count("trigger-enter"), 1) << "the centre's own report, as usual";

    // The ball is dropped a second time with the listener removed. The centre's count going from 1
    // to 2 proves that it did cross the zone again.
    entering.Reset();
    soft->SetPosition({0.0f, 2.0f, 0.0f});
    s.Steps(60);
    EXPECT_EQ(entered.size(), 12u) << "removed";
    EXPECT_EQ(ballLog->Count("trigger-enter"), 2);
}

namespace {
struct RemovalCase {
    const char* name;
    std::function<void(engine::Runtime&, SoftBody*)> remove;
    // 2 is the floor and the centre, 1 the floor alone.
    size_t objectsLeft;  // with the floor
    bool centreStays;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RemovalCase.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class SoftBodyRemoval : public ::testing::TestWithParam<RemovalCase> {};
}  // namespace

TEST_P(SoftBodyRemoval, TakesTheRingAndItsJointsAway) {
    const RemovalCase& c = GetParam();
    PhysicsScene s;
    Floor(s);
    SoftBody* soft = SoftBall(s, {0.0f, 1.0f, 0.0f});
    engine::GameObject* ball = &soft->gameObject();
    // The ref can be asked whether the object still exists, which the plain pointer cannot once
    // the ball is destroyed.
    const engine::ObjectRef ballRef = ball->ref();
    int reports = 0;
    auto contactReports = soft->AddContactBeginListener([&](const engine::Collision&) { ++reports; });
    auto triggerReports = soft->AddTriggerEnterListener([&](engine::Collider&) { ++reports; });
    s.Steps(60);
    ASSERT_GT(reports, 0);
    // The floor, the ball and 12 sub-bodies.
    ASSERT_EQ(s.rt->objectCount(), 14u);
    ASSERT_EQ(s.world->jointCount(), 24);
    // Collected before the removal, because the soft body that lists them will be gone afterwards.
    std::vector<engine::ObjectRef> ring;
    for (const auto& p : soft->referencePoints()) ring.push_back(p.object);

    c.remove(*s.rt, soft);
    // Destroy takes effect at the end of a frame, so one step is needed before counting.
    s.Steps(1);
    EXPECT_EQ(s.rt->objectCount(), c.objectsLeft);
    EXPECT_EQ(s.world->jointCount(), 0);
    EXPECT_EQ(s.world->bodyCount(), c.centreStays ? 2 : 1);
    for (const auto& r : ring) EXPECT_FALSE(r) << "sub-body gone";
    // Taken after the removal step; the count must not rise from here on, even when the centre
    // lands again.
    const int heard = reports;
    if (c.centreStays) {
        ASSERT_TRUE(ballRef);
        auto* centre = ballRef->GetComponent<Rigidbody>();
        EXPECT_EQ(centre->collisionGroup(), 0) << "a plain body again";
        // Dropped again, it lands on the floor on its own collider.
        centre->transform().SetPosition({0.0f, 2.0f, 0.0f});
        s.Steps(80);
        // The centre's radius is 0.25 and the floor's top is at 0. Resting on the missing ring
        // would put it near 0.6.
        EXPECT_NEAR(centre->transform().position().y, 0.25f, 0.02f);
    } else {
        EXPECT_FALSE(ballRef);
        s.Steps(20);
    }
    EXPECT_EQ(reports, heard) << "no report after";
}

INSTANTIATE_TEST_SUITE_P(
    SoftBodyWays, SoftBodyRemoval,
    ::testing::Values(
        RemovalCase{"DestroyImmediate", [](engine::Runtime& rt, SoftBody* b) { rt.DestroyImmediate(b); }, 2u, true},
        RemovalCase{"DestroyAtFrameEnd", [](engine::Runtime& rt, SoftBody* b) { rt.Destroy(b); }, 2u, true},
        RemovalCase{"DestroyTheBall",
                    [](engine::Runtime& rt, SoftBody* b) { rt.DestroyImmediate(&b->gameObject()); }, 1u, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftBodyReports, AListenerMayDestroyTheSoftBody) {
    PhysicsScene s;
    Floor(s);
    SoftBody* soft = SoftBall(s, {0.0f, 2.0f, 0.0f});
    int calls = 0;
    engine::Runtime* rt = s.rt.get();
    // Destroys the soft body from inside its own callback, while a second listener is still
    // waiting for the same contact.
    auto destroys = soft->AddContactBeginListener([&, rt](const engine::Collision&) {
        ++calls;
        rt->DestroyImmediate(soft);
    });
    // Added second on purpose: calls stays at 1 if the destroying listener runs first and this one
    // is then skipped.
    auto counts = soft->AddContactBeginListener([&](const engine::Collision&) { ++calls; });
    s.Steps(100);
    EXPECT_EQ(calls, 1) << "nothing more once it is gone";
    EXPECT_EQ(s.rt->objectCount(), 2u);
    EXPECT_EQ(s.world->jointCount(), 0);
}
