// The camera framing component: what counts towards a level's play bounds,
// the rest pose it sets, and when it frames again.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/CameraFit.h"

namespace {

struct CameraFitTest : ::testing::Test {
    GameWorld w;
    // Screen size and safe area are static and outlive the world, so they are put back for
    // whichever test runs next.
    ~CameraFitTest() override {
        engine::Screen::Set(540, 960, 60);
        engine::Screen::SetSafeArea({});
    }

    engine::GameObject* Box(engine::GameObject* parent, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        engine::GameObject* o = w.rt->CreateObject("Box", &parent->transform());
        // Set after parenting, as a world position, so the numbers in the tests are world
        // coordinates whatever the parent's place.
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return o;
    }
    CameraFit* Camera(glm::vec3 at) {
        engine::GameObject* o = w.rt->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        // Placed before CameraFit is added, because this is the pose it later reports as
        // designPosition.
        o->transform().SetPosition(at);
        o->AddComponent<engine::Camera>();
        return o->AddComponent<CameraFit>();
    }
};

TEST_F(CameraFitTest, PlayBoundsAreTheSolidShapesAndTheMeshesOfActiveObjects) {
    engine::GameObject* root = w.rt->CreateObject("LEVEL");
    Box(root, {-4.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 1.0f});
    Box(root, {0.0f, -30.0f, 0.0f}, {100.0f, 4.0f, 1.0f}, /*trigger=*/true);  // a fall-out zone: not part of play
    // If inactive objects counted, this box would push the upper corner out to 50.5.
    Box(root, {50.0f, 50.0f, 0.0f}, {1.0f, 1.0f, 1.0f})->SetActive(false);
    engine::GameObject* ball = w.rt->CreateObject("Ball", &root->transform());
    ball->transform().SetPosition({3.0f, 6.0f, 0.0f});
    auto* mesh = ball->AddComponent<engine::MeshRenderer>();
    mesh->meshShape.shape = "sphere";
    mesh->meshShape.size = glm::vec3(2.0f);
    // Called by hand once the shape is filled in, since no frame runs before the bounds are read.
    mesh->Awake();
    const engine::PlaneRect b = CameraFit::PlayBoundsOf(*root);
    // The box, 2 wide at x = -4 and 1 high at y = 1, gives the lower corner (-5, 0.5). The ball, 2
    // across at (3, 6), gives the upper one (4, 7).
    EXPECT_NEAR(b.min.x, -5.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.max.x, 4.0f, 1e-3f);
    EXPECT_NEAR(b.max.y, 7.0f, 1e-3f);
    // A root with nothing to measure gives an empty rectangle rather than a point at its own
    // position.
    EXPECT_TRUE(CameraFit::PlayBoundsOf(*w.rt->CreateObject("Empty")).empty());
}

TEST_F(CameraFitTest, SetsTheRestPoseAtOnceAndAgainWhenTheWindowChanges) {
    engine::Screen::Set(540, 960, 60);
    CameraFit* fit = Camera({0.0f, 8.0f, -21.0f});
    w.rt->Frame(0.02f);
    fit->SetPlayBounds({{-6.5f, 2.0f}, {6.5f, 14.0f}});
    engine::Transform& t = fit->transform();
    // At 540 by 960 these bounds already fit, so the camera stays at its design place.
    EXPECT_EQ(t.position(), glm::vec3(0.0f, 8.0f, -21.0f));

    engine::Screen::Set(360, 960, 60);
    w.rt->Frame(0.02f);
    const glm::vec3 narrow = t.position();
    // A narrower window shows less to each side, so the camera has to back away, towards smaller
    // z.
    EXPECT_LT(narrow.z, -21.0f);
    EXPECT_EQ(narrow, fit->restPosition());
    // Compared exactly: the pose applied, the stored rest pose and a fresh solve must be the same
    // value.
    EXPECT_EQ(narrow, fit->Framing().Solve());

    // Rounded corners are a change too: a narrower usable width, the camera backs off further.
    engine::Screen::SetSafeArea({0.0f, 0.0f, 30.0f, 30.0f});
    w.rt->Frame(0.02f);
    EXPECT_LT(t.position().z, narrow.z);

    // Nothing changed: a camera moved by someone else (the free camera) stays where it was put.
    t.SetPosition({1.0f, 2.0f, -30.0f});
    w.rt->Frame(0.02f);
    EXPECT_EQ(t.position(), glm::vec3(1.0f, 2.0f, -30.0f));
    // Reframing leaves the design pose alone, so repeated window changes start from the same place
    // and do not add up.
    EXPECT_EQ(fit->designPosition(), glm::vec3(0.0f, 8.0f, -21.0f));
}

TEST_F(CameraFitTest, ATurnedCameraAndOneWithoutALevelKeepTheirPlace) {
    // The width at which the previous test's camera had to back off, so a camera that stays put
    // here was deliberately not framed.
    engine::Screen::Set(360, 960, 60);
    CameraFit* fit = Camera({0.0f, 8.0f, -21.0f});
    w.rt->Frame(0.02f);
    w.rt->Frame(0.02f);
    EXPECT_EQ(fit->transform().position(), glm::vec3(0.0f, 8.0f, -21.0f)) << "no level built yet";

    fit->transform().SetRotation(engine::EulerToQuat({10.0f, 0.0f, 0.0f}));
    // The level is now known, so the 10 degree tilt alone is what keeps the camera where it is.
    fit->SetPlayBounds({{-6.5f, 2.0f}, {6.5f, 14.0f}});
    EXPECT_EQ(fit->transform().position(), glm::vec3(0.0f, 8.0f, -21.0f));
    EXPECT_EQ(CameraFit::OnMainCamera(), fit);
}

}  // namespace
