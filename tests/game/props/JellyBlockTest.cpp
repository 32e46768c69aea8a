// The jelly dome placed by a level (PropName JellyBlock): it sits on springs,
// and a knock or a head landing on it makes its drawn mesh wobble, the top
// most and the base not at all, until it settles back to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelScene.h"
#include "characters/Head.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "props/VelmoJelly.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
const glm::vec3 kJellyAt{0.0f, 0.25f, 0.0f};  // on the floor of the simple level

struct JellyBlockTest : ::testing::Test {
    GameWorld w;
    engine::GameObject* jellyRoot = nullptr;
    engine::Rigidbody* body = nullptr;
    VelmoJelly* jelly = nullptr;
    Head* head = nullptr;
    glm::vec3 restPosition{0.0f};

    // The simple level with the jelly on its floor and the head placed at `headAt`.
    void Build(glm::vec3 headAt) {
        auto level = SimpleLevel();
        level->headTransformConfig.position = headAt;
        level->bodyTransformConfig.position = {-5.5f, 0.25f, 0.0f};
        level->propConfigV2s.push_back(Prop(GameConstant::PropName::JellyBlock, kJellyAt));
        LoadOneLevelScene(w, level);
        w.rt->Frame(kFrame);
        jelly = w.rt->FindFirst<VelmoJelly>();
        ASSERT_NE(jelly, nullptr) << "the JellyBlock template carries the jelly";
        jellyRoot = jelly->gameObject().parent();
        ASSERT_NE(jellyRoot, nullptr);
        EXPECT_EQ(jellyRoot->parent()->name(), "LEVEL");
        body = jelly->gameObject().GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic()) << "the jelly moves on its springs";
        head = w.rt->FindFirst<Head>();
        ASSERT_NE(head, nullptr);
    }
    void Settle(double seconds) {
        w.Run(seconds);
        restPosition = body->position();
    }

    // How far the drawn mesh is from the rest pose, in the jelly's own frame:
    // the largest offset of any vertex, and of the vertices of its base.
    struct Wobble {
        float any = 0.0f;
        float base = 0.0f;
    };
    Wobble Measure() const {
        const engine::Mesh* rest = jelly->RestMesh();
        const engine::Mesh* drawn = jelly->DrawnMesh();
        Wobble out;
        if (!rest || !drawn || rest->positions.size() != drawn->positions.size()) {
            ADD_FAILURE() << "no rest and drawn meshes to compare";
            return out;
        }
        float bottom = rest->positions.front().y;
        for (const glm::vec3& p : rest->positions) bottom = std::min(bottom, p.y);
        for (size_t i = 0; i < rest->positions.size(); ++i) {
            const float d = glm::distance(rest->positions[i], drawn->positions[i]);
            out.any = std::max(out.any, d);
            if (rest->positions[i].y <= bottom + 1e-5f) out.base = std::max(out.base, d);
        }
        return out;
    }
    // Runs `seconds` and returns the largest wobble seen in any frame.
    Wobble LargestOver(double seconds) {
        Wobble most;
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            w.rt->Frame(kFrame);
            const Wobble now = Measure();
            most.any = std::max(most.any, now.any);
            most.base = std::max(most.base, now.base);
        }
        return most;
    }
};
}  // namespace

TEST_F(JellyBlockTest, AKnockMakesItWobbleTopFirstAndItSettlesBackToRest) {
    Build({6.0f, 0.75f, 0.0f});  // the head waits far away
    Settle(3.0);
    const Wobble still = Measure();
    EXPECT_LT(still.any, 1e-5f) << "at rest every vertex has snapped home";
    EXPECT_LT(glm::distance(glm::vec2(restPosition), glm::vec2(kJellyAt) + glm::vec2(0.0f, 0.6f)), 0.1f)
        << "it rests on its springs just above the floor";

    body->AddForce({3.0f, 2.0f, 0.0f}, engine::ForceMode::Impulse);
    const Wobble knocked = LargestOver(1.0);
    EXPECT_GT(knocked.any, 0.2f) << "the drawn top trails and springs back";
    EXPECT_LT(knocked.base, 0.5f * knocked.any) << "the base of the mesh moves least";

    const Wobble later = LargestOver(4.0);
    EXPECT_LT(later.any, knocked.any) << "the wobble dies down";
    w.Run(2.0);
    EXPECT_LT(Measure().any, 1e-4f) << "and stops";
    EXPECT_LT(glm::distance(body->position(), restPosition), 0.02f) << "back where it rested";
}

TEST_F(JellyBlockTest, AHeadDroppedOnItsShoulderMakesItWobbleAndRollsOffItToTheFloor) {
    Build({0.6f, 4.0f, 0.0f});
    const Wobble landing = LargestOver(1.5);
    EXPECT_GT(landing.any, 0.07f) << "the landing shakes the jelly";
    w.Run(3.0);
    const glm::vec3 at = head->transform().position();
    EXPECT_GT(at.x, 1.6f) << "the head rolled off the jelly's far side";
    EXPECT_LT(at.y, 1.0f) << "down to the floor";
    w.Run(4.0);
    EXPECT_LT(Measure().any, 1e-4f) << "the jelly settles once the head has gone";
}
