// The camera shaker: one shake at a time, the picture only, back exactly to
// rest; the impact shake obeys the reduce-motion switch.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Recorder.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "presentation/CameraShaker.h"

namespace {

// At 50 frames a second a shake of 0.5 is 25 frames and one of 0.2 is 10. The frame counts
// expected below follow from this step, so changing it means changing them too.
constexpr float kDt = 1.0f / 50.0f;

struct CameraShakerTest : ::testing::Test {
    GameWorld w;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CameraShaker* shaker = nullptr;
    const glm::vec3 rest{0.0f, 8.0f, -21.0f};

    // The fixture gives the tagged main camera its own shaker and moves it to a rest position away
    // from the origin, so a shake that wrote to the transform would show up as a change from rest.
    void SetUp() override {
        engine::Screen::Set(540, 960, 60);
        cameraObject = w.rt->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetLocalPosition(rest);
        camera = cameraObject->AddComponent<engine::Camera>();
        shaker = cameraObject->AddComponent<CameraShaker>();
        w.rt->Frame(kDt);
    }
    // Counts the recorded shakes. The tests use it to tell a request that started a shake from one
    // that was dropped.
    static size_t Shakes() { return engine::Recorder::Category("shakes").size(); }
    // Frames until the shake is over (at most `limit`); how many ran.
    int FramesUntilStill(int limit = 500) {
        // The limit keeps a shake that never ends from hanging the test; the count then comes back
        // as the limit and fails the caller's comparison.
        int n = 0;
        while (shaker->isShaking() && n < limit) {
            w.rt->Frame(kDt);
            ++n;
        }
        return n;
    }
};

TEST_F(CameraShakerTest, ASecondShakeWhileOneRunsIsDroppedAndOneAfterItStartsAnew) {
    shaker->shake(cameraObject, 0.5f, 0.3f, 12);
    ASSERT_TRUE(shaker->isShaking());
    ASSERT_EQ(Shakes(), 1u);
    // The handle is kept so that its id can be compared later: the same id means the running shake
    // was not replaced, a different one that a new shake began.
    const engine::TweenHandle first = shaker->shakeAnimation;
    w.rt->Frame(kDt);
    w.rt->Frame(kDt);
    // Longer and stronger than the first on purpose: if it replaced or extended the running shake,
    // the frame count or the widest offset below would give it away.
    shaker->shake(cameraObject, 3.0f, 2.0f, 30);  // dropped: not queued, not extended
    EXPECT_EQ(shaker->shakeAnimation.id(), first.id());
    EXPECT_EQ(Shakes(), 1u);
    float widest = 0.0f;
    int frames = 0;
    // Two of the 25 frames have already run, so 23 should remain. The cap of 500 ends the loop if
    // the shake never does.
    while (shaker->isShaking() && frames < 500) {
        w.rt->Frame(kDt);
        ++frames;
        widest = std::max(widest, std::max(std::abs(camera->viewOffset.x), std::abs(camera->viewOffset.y)));
        EXPECT_EQ(cameraObject->transform().position(), rest);  // the object never moves
    }
    EXPECT_EQ(frames, 23);  // what was left of the first shake's 25 frames
    EXPECT_LE(widest, 0.3f + 1e-5f);  // never the dropped request's strength
    // The lower bound matters as much as the upper one: a shake that never moved the view would
    // pass the check above.
    EXPECT_GT(widest, 0.1f);
    EXPECT_EQ(camera->viewOffset, glm::vec3(0.0f));  // exactly back at rest
    EXPECT_EQ(camera->viewPosition(), rest);

    shaker->shake(cameraObject, 0.2f, 0.1f, 10);
    EXPECT_TRUE(shaker->isShaking());
    EXPECT_NE(shaker->shakeAnimation.id(), first.id());
    EXPECT_EQ(Shakes(), 2u);
    EXPECT_EQ(FramesUntilStill(), 10);
    EXPECT_EQ(camera->viewOffset, glm::vec3(0.0f));
    const auto recorded = engine::Recorder::Category("shakes");
    EXPECT_EQ(recorded[0]["strength"], 0.3f);
    EXPECT_EQ(recorded[1]["duration"], 0.2f);
    EXPECT_GT(recorded[1]["time"].get<double>(), recorded[0]["time"].get<double>());
}

TEST_F(CameraShakerTest, AnObjectWithoutACameraIsNotShaken) {
    engine::GameObject* plain = w.rt->CreateObject("Plain");
    shaker->shake(plain, 0.5f, 0.3f, 12);
    shaker->shake(nullptr, 0.5f, 0.3f, 12);
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(Shakes(), 0u);
}

TEST_F(CameraShakerTest, CallersRacingForTheShakeStartOnlyOne) {
    std::atomic<bool> go{false};
    std::vector<std::thread> callers;
    // The threads are held at the flag so that they call shake as nearly at once as possible;
    // without it the first could finish before the last is even created.
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([&] {
            while (!go) std::this_thread::yield();
            shaker->shake(cameraObject, 0.5f, 0.3f, 12);
        });
    go = true;
    // All threads are joined before the counts are read, and before the flag they hold by
    // reference goes out of scope.
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(Shakes(), 1u);
    // Checked beside the record count, because a second tween could have started without being
    // recorded.
    EXPECT_EQ(w.tweens.tweenCount(), 1u);
}

TEST_F(CameraShakerTest, DisablingTheShakerEndsItsShakeAtRest) {
    shaker->shake(cameraObject, 1.0f, 0.5f, 12);
    for (int i = 0; i < 5; ++i) w.rt->Frame(kDt);
    // Five of 50 frames in, the view must be off rest; otherwise the zero offset expected after
    // disabling would prove nothing.
    ASSERT_NE(camera->viewOffset, glm::vec3(0.0f));
    // No frame runs between this call and the checks, so the shake has to end and the offset has
    // to clear inside the call itself.
    shaker->SetEnabled(false);
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(camera->viewOffset, glm::vec3(0.0f));
}

TEST_F(CameraShakerTest, TheImpactShakeUsesTheMainCamerasShaker) {
    CameraShaker::ShakeForImpact();
    EXPECT_TRUE(shaker->isShaking());
    EXPECT_EQ(Shakes(), 1u);
    EXPECT_EQ(engine::Recorder::Category("shakes")[0]["duration"], CameraShaker::IMPACT_DURATION);
    // The first shake must be over before the next part. While it ran, a second request would be
    // dropped anyway and the count would stay at 1 for the wrong reason.
    FramesUntilStill();
    // A main camera without a shaker: nothing to shake.
    cameraObject->SetTag("Untagged");
    engine::GameObject* bare = w.rt->CreateObject("Bare Camera");
    bare->SetTag("MainCamera");
    bare->AddComponent<engine::Camera>();
    w.rt->Frame(kDt);
    // The first camera still has its shaker but no longer the tag, so an unchanged count also
    // shows that the shaker is looked up through the main camera and not by searching the scene
    // for one.
    CameraShaker::ShakeForImpact();
    EXPECT_EQ(Shakes(), 1u);
}

}  // namespace
