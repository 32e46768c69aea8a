/*
 * Checks how a body takes its head back and how that pickup and the body's death exclude each
 * other. One test lets the dropped head start the pickup and steps frames until
 * Events::OnTargetReachedGoal, checking inside the listener what must already have happened by
 * then. The other calls InitiatePickup and Die directly, in both orders: whichever comes first
 * blocks the other.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "engine/core/Time.h"
#include "play/LevelBuilder.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// A pair on a floor with the head dropped right into its body's goal zone.
struct PickupTest : ::testing::Test {
    GameWorld w;
    Head* head = nullptr;
    HeadlessBody* body = nullptr;
    void SetUp() override {
        auto level = SimpleLevel();
        level->headTransformConfig.position = {2.0f, 1.4f, 0.0f};
        level->bodyTransformConfig.position = {3.0f, 0.25f, 0.0f};
        LoadOneLevelScene(w, level);
        w.rt->Frame(0.02);
        head = w.rt->FindFirst<Head>();
        body = w.rt->FindFirst<HeadlessBody>();
        ASSERT_TRUE(head && body);
    }
    int Haptics(const char* name) const {
        int n = 0;
        for (auto& h : engine::Recorder::Category("haptics")) n += h["name"] == name;
        return n;
    }
};
}  // namespace

TEST_F(PickupTest, TheHeadIsCarriedToTheNeckThenTheBodyDancesAndReports) {
    engine::GameObject* placeholder = body->m_PlaceholderHead.get();
    ASSERT_NE(placeholder, nullptr);
    // Read before the carry starts, as the place where the head has to end up.
    const glm::vec3 neck = placeholder->transform().position();
    bool reported = false;
    // Stays -1 unless the report arrives, which sets it apart from a report with no haptic before
    // it.
    int heavyAtReport = -1;
    auto reporting = EventManager::StartListening(Events::OnTargetReachedGoal, [&](const std::any& d) {
        EXPECT_EQ(std::any_cast<HeadlessBody*>(d), body);
        reported = true;
        heavyAtReport = Haptics("HeavyImpact");
        EXPECT_FALSE(head->gameObject().activeSelf());
        EXPECT_TRUE(placeholder->activeSelf());
    });
    double start = -1;
    for (int i = 0; i < 300 && !reported; ++i) {
        w.rt->Frame(0.02);
        // Holds the time of the first frame that shows the pickup as started. The report is due
        // 0.315 + 0.5 = 0.815 s later, give or take 0.06 s, which is three of these frames.
        if (start < 0 && body->IsPickupInitiated()) start = engine::Time::time();
        if (start >= 0 && !reported) {
            EXPECT_FALSE(placeholder->activeSelf()) << "shown only when the carry is done";
        }
    }
    ASSERT_TRUE(reported);
    EXPECT_EQ(heavyAtReport, 1) << "the heavy haptic comes before the report";
    EXPECT_NEAR(glm::distance(head->transform().position(), neck), 0.0f, 1e-3);
    // Reach (0.35 s to the event at 90 %) plus the 0.5 s carry.
    EXPECT_NEAR(engine::Time::time() - start, 0.9 * 0.35 + 0.5, 0.06);
}

TEST_F(PickupTest, ARockAfterThePickupHasStartedDoesNotKillTheBody) {
    body->InitiatePickup();
    bool lost = false;
    // Or-ing keeps a loss on record even if a win were reported after it.
    auto losing = EventManager::StartListening(Events::OnGameOver, [&](const std::any& d) { lost |= !std::any_cast<bool>(d); });
    body->Die();
    EXPECT_FALSE(body->HasDied());
    EXPECT_FALSE(lost);
    // A body that has not started a pickup dies once.
    LevelBuilder::Build(*GameController::Instance()->CurrentLevelConfig(), *ShippedGameConstant());
    // Looked up again after the build, since `body` has already started its pickup and cannot show
    // a death.
    auto* fresh = w.rt->FindFirst<HeadlessBody>();
    fresh->Die();
    fresh->Die();
    EXPECT_TRUE(fresh->HasDied());
    EXPECT_TRUE(lost);
    fresh->InitiatePickup();
    EXPECT_FALSE(fresh->IsPickupInitiated()) << "a dead body takes no head";
}
