/*
 * Checks a scale animation of one upward and one downward tween, repeated a thousand times, by
 * reading the object's local scale and the state of its sequence at chosen moments. One full pass
 * takes 0.8 s.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/tween/Easing.h"
#include "props/Pulse.h"

namespace {
// Up to (2, 3) in 0.5 s, down to (1, 0.5) in 0.3 s.
struct PulseTest : ::testing::Test {
    GameWorld w;
    engine::GameObject* o = nullptr;
    Pulse* pulse = nullptr;
    void SetUp() override {
        o = w.rt->CreateObject("Glow");
        // The targets are set while inactive, so the sequence is not built from default values.
        o->SetActive(false);
        pulse = o->AddComponent<Pulse>();
        pulse->scaleUpTo = {2, 3};
        pulse->scaleUpTime = 0.5f;
        pulse->scaleDownTo = {1, 0.5f};
        pulse->scaleDownTime = 0.3f;
        o->SetActive(true);
        w.rt->Frame(1.0 / 60.0);  // first frame: the sequence starts with the next tween update
    }
    glm::vec3 Scale() const { return o->transform().localScale(); }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(PulseTest, ItScalesUpThenDownFlatAndStartsAgain) {
    const float half = static_cast<float>(engine::Easing::Evaluate(engine::Ease::OutQuad, 0.5));
    // Together with the frame run in SetUp this makes 0.5 s, the end of the way up.
    w.Run(0.5 - 1.0 / 60.0);
    ExpectNear(Scale(), {2, 3, 0});
    w.Run(0.15);  // half-way down
    ExpectNear(Scale(), glm::vec3(2, 3, 0) + (glm::vec3(1, 0.5f, 0) - glm::vec3(2, 3, 0)) * half);
    w.Run(0.4);  // half-way up again, from where the sequence began
    // At 1.05 s, the second pass is 0.25 s old.
    ExpectNear(Scale(), glm::vec3(1, 1, 1) + (glm::vec3(2, 3, 0) - glm::vec3(1, 1, 1)) * half);
}

TEST_F(PulseTest, ItRepeatsAThousandTimes) {
    EXPECT_TRUE(pulse->sequence().IsActive());
    // Ends at about 799.3 s, inside the last pass, which runs from 799.2 to 800.
    w.Run(0.8 * 999 + 0.1);
    EXPECT_TRUE(pulse->sequence().IsActive());
    w.Run(1.0);
    EXPECT_FALSE(pulse->sequence().IsActive());
    ExpectNear(Scale(), {1, 0.5f, 0});
}

TEST_F(PulseTest, ItStopsWithItsObject) {
    w.Run(0.2);
    // Copied, because the component goes away with its object.
    const engine::Sequence sequence = pulse->sequence();
    ASSERT_TRUE(sequence.IsActive());
    w.rt->Destroy(o);
    w.Run(0.2);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
}
