/*
 * Drops the level's head onto a spiked barrier and checks whether Events::OnGameOver reports a
 * loss. Each case brings a callback that leaves the Head component alone, disables it or destroys
 * it after the first frame and before the landing. The soft body stays on the object in each case,
 * so the test's own contact listener can show that the spikes were reached even when no loss may
 * follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LevelScene.h"
#include "characters/Head.h"
#include "engine/physics/Collision.h"
#include "engine/softbody/SoftBody.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// A head dropped onto spikes: a live head dies there and loses the level; a
// head switched off or taken away before it lands is told nothing, neither by
// its own collider nor through the soft ring around it.
struct HeadOnSpikesCase {
    // Also used as the test's name suffix, so it has to be unique and made of letters and digits.
    const char* name;
    std::function<void(engine::Runtime&, Head*)> before;  // applied before it lands
    bool loses;
};
// GoogleTest finds this overload through the argument's namespace; otherwise it would print the
// case as raw bytes.
void PrintTo(const HeadOnSpikesCase& c, std::ostream* os) { *os << c.name; }

struct HeadOnSpikes : ::testing::TestWithParam<HeadOnSpikesCase> {};
}  // namespace

TEST_P(HeadOnSpikes, OnlyALiveHeadDies) {
    const HeadOnSpikesCase& c = GetParam();
    GameWorld w;
    auto level = SimpleLevel();
    level->headTransformConfig.position = {-2.0f, 2.5f, 0.0f};
    level->propConfigV2s.push_back(Prop(GameConstant::PropName::Barrier3Spike, {-2.0f, 0.25f, 0.0f}));
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);
    Head* head = w.rt->FindFirst<Head>();
    ASSERT_NE(head, nullptr);
    engine::SoftBody* soft = head->gameObject().GetComponent<engine::SoftBody>();
    ASSERT_NE(soft, nullptr) << "the shipped head rolls on a soft ring";
    // Taken before the callback runs, because two of the cases destroy the Head and the pointer
    // `head` must not be used after that.
    const engine::ObjectRef headObject = head->gameObject().ref();

    int losses = 0;
    auto heard = EventManager::StartListening(Events::OnGameOver, [&](const std::any& d) {
        if (!std::any_cast<bool>(d)) ++losses;
    });
    int spikeTouches = 0;
    auto touched = soft->AddContactBeginListener([&](const engine::Collision& hit) {
        if (hit.gameObject && hit.gameObject->CompareTag("Barrier")) ++spikeTouches;
    });
    c.before(*w.rt, head);
    w.Run(2.0);

    ASSERT_TRUE(headObject) << "the head's object stays";
    EXPECT_GT(spikeTouches, 0) << "it came down on the spikes";
    // Exactly one loss for the live head, however many spike touches were counted.
    EXPECT_EQ(losses, c.loses ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    HeadStates, HeadOnSpikes,
    ::testing::Values(HeadOnSpikesCase{"Live", [](engine::Runtime&, Head*) {}, true},
                      HeadOnSpikesCase{"Disabled", [](engine::Runtime&, Head* h) { h->SetEnabled(false); }, false},
                      HeadOnSpikesCase{"Destroyed", [](engine::Runtime& rt, Head* h) { rt.DestroyImmediate(h); },
                                       false},
                      HeadOnSpikesCase{"DestroyedAtFrameEnd", [](engine::Runtime& rt, Head* h) { rt.Destroy(h); },
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });
