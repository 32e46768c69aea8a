// An interface element pinned over a point of the world, as the help
// bubble rides over the head.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/UiRect.h"
#include "engine/render/Camera.h"
#include "ui/UiWorldAnchor.h"

// Builds a camera, a target and a 200x100 bubble on a canvas by hand, then moves the target
// through four places and pins the bubble after each. The expected place is worked out from the
// camera's own projection, and each axis is checked on its own: equal to it where the bubble fits,
// moved away from it where it would leave the canvas.
TEST(UiWorldAnchorTest, FollowsItsTargetAndStaysWholeOnTheCanvas) {
    GameWorld w;
    engine::Screen::Set(540, 960, 60);
    engine::GameObject* cam = w.rt->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0.0f, 8.0f, -21.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* target = w.rt->CreateObject("Head");
    engine::GameObject* canvas = w.rt->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* bubble = w.rt->CreateObject("Bubble", &canvas->transform());
    auto* rect = bubble->AddComponent<engine::UiRect>();
    rect->sizeDelta = {200.0f, 100.0f};
    // With the pivot at its lower left corner, anchoredPosition is that corner, which the range
    // checks below rely on.
    rect->pivot = {0.0f, 0.0f};  // grows up and to the right of the head
    auto* anchor = bubble->AddComponent<UiWorldAnchor>();
    anchor->m_Target = target->ref();
    anchor->m_ScreenOffset = {10.0f, 20.0f};

    struct Case {
        const char* name;
        glm::vec3 head;
        bool clampedX, clampedY;
    } cases[] = {
        {"mid screen", {0.0f, 8.0f, 0.0f}, false, false},
        {"near the right edge", {6.0f, 8.0f, 0.0f}, true, false},
        {"near the top", {-2.0f, 19.0f, 0.0f}, false, true},
        {"beyond the left edge", {-9.0f, 8.0f, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform().SetPosition(c.head);
        anchor->Pin();
        const glm::vec3 screen = camera->WorldToScreenPoint(c.head);
        // Screen y runs down and canvas y up, hence the flip: a head at mid screen projects to
        // (270, 480), giving (280, 500).
        const glm::vec2 wanted(screen.x + 10.0f, 960.0f - screen.y + 20.0f);  // reference pixels from the bottom left
        const glm::vec2 at = rect->anchoredPosition;
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x + 200.0f, 540.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y + 100.0f, 960.0f);
        // The range checks alone would not show that this axis was really clamped.
        if (c.clampedX) {
            EXPECT_GT(std::abs(at.x - wanted.x), 1.0f);
        } else {
            EXPECT_NEAR(at.x, wanted.x, 0.01f);
        }
        if (c.clampedY) {
            EXPECT_GT(std::abs(at.y - wanted.y), 1.0f);
        } else {
            EXPECT_NEAR(at.y, wanted.y, 0.01f);
        }
    }
}
