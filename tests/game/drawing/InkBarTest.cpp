/*
 * Checks how an InkBar turns a reported line length into a share of ink left, and how that share
 * drives the progress fill, the tank image, the star marks and the answer to whether drawing may
 * go on. The tests load a level first, because its ink length is the budget and its star configs
 * are the thresholds. They then build a bar by hand and run a frame so the starting state is
 * shown. After that, calls to RegisterInkLength take effect at once, with no frame between the
 * report and the checks.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "drawing/InkBar.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiRect.h"

TEST(InkBarTest, FillsClampAndTheStopIsStrictlyAboveFivePercent) {
    GameWorld w;
    auto level = SimpleLevel();
    // A budget of 10 makes the shares easy to read: 9.5 used leaves 0.05, and 12 used would leave
    // -0.2 but is held at 0.
    level->inkLength = 10;
    // The bar has three marks, so the fourth value, 0.9, has none to place.
    level->starConfigs = {0.2f, 0.3f, 0.5f, 0.9f};
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);
    auto* bar = w.rt->CreateObject("Bar");
    // The bar stays inactive until its references are set, so the component does not start with
    // half of them missing.
    bar->SetActive(false);
    auto* progress = w.rt->CreateObject("P", &bar->transform())->AddComponent<engine::UiImage>();
    auto* tank = w.rt->CreateObject("T", &bar->transform())->AddComponent<engine::UiImage>();
    auto* s1 = w.rt->CreateObject("S1", &bar->transform());
    auto* s2 = w.rt->CreateObject("S2", &bar->transform());
    auto* s3 = w.rt->CreateObject("S3", &bar->transform());
    auto* ink = bar->AddComponent<InkBar>();
    ink->m_ImageProgress = progress;
    ink->m_TankProgress = tank;
    ink->m_Star1 = s1;
    ink->m_Star2 = s2;
    ink->m_Star3 = s3;
    bar->SetActive(true);
    EXPECT_TRUE(ink->CanDraw()) << "before any report the starting fill decides";
    w.rt->Frame(0.02);
    // These marks have no UiRect, so they are placed by local position. The expected values fit
    // (share - 0.5) * 500: 0.2 gives -150, 0.3 gives -100 and 0.5 gives 0.
    EXPECT_FLOAT_EQ(s1->transform().localPosition().x, -150.0f);
    EXPECT_FLOAT_EQ(s2->transform().localPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(s3->transform().localPosition().x, 0.0f);

    ink->RegisterInkLength(0.0f);
    EXPECT_FLOAT_EQ(ink->GetInkLeft(), 1.0f);
    ink->RegisterInkLength(9.5f);  // exactly 5 % left
    EXPECT_NEAR(ink->GetInkLeft(), 0.05f, 1e-6);
    EXPECT_FALSE(ink->CanDraw());
    // The tank and the stop treat the limit differently. At 5 % drawing has already ended while
    // the tank still shows full; at 9.501 used, with 0.0499 left, it drops to 0.03.
    EXPECT_FLOAT_EQ(tank->fillAmount(), 1.0f);
    ink->RegisterInkLength(9.501f);
    EXPECT_FLOAT_EQ(tank->fillAmount(), 0.03f);
    ink->RegisterInkLength(12.0f);
    EXPECT_FLOAT_EQ(ink->GetInkLeft(), 0.0f);
    EXPECT_FALSE(ink->CanDraw());
}

TEST(InkBarTest, TheInkValueDecidesAndTheBarOnlyShowsIt) {
    GameWorld w;
    auto level = SimpleLevel();
    level->inkLength = 20;
    level->starConfigs = {0.2f, 0.3f, 0.5f};
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);
    auto* bar = w.rt->CreateObject("Bar");
    // The tank and star references stay unset here, so the bar also has to work with the progress
    // image alone.
    auto* progress = w.rt->CreateObject("P", &bar->transform())->AddComponent<engine::UiImage>();
    auto* ink = bar->AddComponent<InkBar>();
    ink->m_ImageProgress = progress;
    progress->SetFillAmount(0.3f);  // whatever the bar shows before the first frame
    w.rt->Frame(0.02);
    EXPECT_FLOAT_EQ(ink->ink().budget, 20.0f);
    EXPECT_FLOAT_EQ(ink->ink().used, 0.0f);
    EXPECT_FLOAT_EQ(ink->ink().left, 1.0f);
    EXPECT_FLOAT_EQ(progress->fillAmount(), 1.0f) << "the bar shows the ink from the first frame";

    struct Case {
        float used, left;
        // The rows close in on the limit with a budget of 20: 18.9 used leaves 0.055 and may draw,
        // 19 leaves 0.05 and may not. With 25 used the share stops at 0, yet the used length is
        // still kept as 25.
        bool canDraw;
    } cases[] = {{0.0f, 1.0f, true}, {5.0f, 0.75f, true}, {18.9f, 0.055f, true},
                 {19.0f, 0.05f, false}, {20.0f, 0.0f, false}, {25.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        ink->RegisterInkLength(c.used);
        EXPECT_FLOAT_EQ(ink->ink().used, c.used);
        EXPECT_NEAR(ink->ink().left, c.left, 1e-6);
        EXPECT_EQ(ink->CanDraw(), c.canDraw);
        EXPECT_FLOAT_EQ(progress->fillAmount(), ink->ink().left) << "the fill is set from the ink";
        // Whatever the picture shows, the answers come from the ink.
        progress->SetFillAmount(c.canDraw ? 0.0f : 1.0f);
        // The picture was just set to the opposite of the truth, empty while drawing is allowed
        // and full while it is not, so an answer read from the image would fail here.
        EXPECT_EQ(ink->CanDraw(), c.canDraw);
        EXPECT_NEAR(ink->GetInkLeft(), c.left, 1e-6);
    }

    // Without a bar to show it on, the ink still counts.
    ink->m_ImageProgress = nullptr;
    // Half of 20 is used, which also shows that the share recovers from the 0 of the last row: a
    // report replaces the used length and does not add to it.
    ink->RegisterInkLength(10.0f);
    EXPECT_FLOAT_EQ(ink->GetInkLeft(), 0.5f);
    EXPECT_TRUE(ink->CanDraw());
}

TEST(InkBarTest, EachStarMarkSitsAtItsThresholdAndDimsOnceTheInkDrainsToIt) {
    GameWorld w;
    auto level = SimpleLevel();
    level->inkLength = 10;
    level->starConfigs = {0.2f, 0.3f, 0.5f};
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);
    auto* bar = w.rt->CreateObject("Bar");
    bar->SetActive(false);
    bar->AddComponent<engine::UiRect>()->sizeDelta = {300, 26};
    auto* ink = bar->AddComponent<InkBar>();
    const glm::vec4 gold(1.0f, 0.8f, 0.2f, 1.0f);
    engine::UiImage* marks[3];
    // Pointers to the bar's own fields let the loop below assign the three star references by
    // index.
    engine::ObjectRef* slots[] = {&ink->m_Star1, &ink->m_Star2, &ink->m_Star3};
    for (int k = 0; k < 3; ++k) {
        auto* star = w.rt->CreateObject("S" + std::to_string(k + 1), &bar->transform());
        star->AddComponent<engine::UiRect>();
        marks[k] = star->AddComponent<engine::UiImage>();
        marks[k]->shape = engine::UiImage::Shape::Star;
        // The colour is set before the bar is activated, and a lit mark must later match it
        // exactly.
        marks[k]->color = gold;
        *slots[k] = star;
    }
    bar->SetActive(true);
    w.rt->Frame(0.02);
    for (int k = 0; k < 3; ++k) {
        const auto* rect = marks[k]->gameObject().GetComponent<engine::UiRect>();
        EXPECT_FLOAT_EQ(rect->anchorMin.x, level->starConfigs[k]) << "placed by share of the bar, whatever its width";
        EXPECT_FLOAT_EQ(rect->anchorMax.x, level->starConfigs[k]);
        // With no offset left over, the anchor alone decides the place, so the 300 wide bar needs
        // no width in the sum.
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0.0f);
    }

    struct Case {
        float used;
        // A mark goes dark when the share left equals its threshold: 5 used leaves 0.5, which puts
        // out the third. The 0.3 threshold is tested from both sides, 0.31 and 0.29, and not on
        // the value itself.
        bool lit[3];
    } cases[] = {{0.0f, {true, true, true}},   {4.9f, {true, true, true}},   {5.0f, {true, true, false}},
                 {6.9f, {true, true, false}},  {7.1f, {true, false, false}}, {8.0f, {false, false, false}},
                 {10.0f, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        ink->RegisterInkLength(c.used);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ink->IsStarMarkLit(k), c.lit[k]);
            // Lit is exactly the star the win would give for this ink.
            EXPECT_EQ(c.lit[k], ink->GetInkLeft() > level->starConfigs[k]);
            if (c.lit[k]) {
                EXPECT_EQ(marks[k]->color, gold);
            } else {
                EXPECT_NEAR(marks[k]->color.a, gold.a * InkBar::DIM_ALPHA, 1e-6);
                // Gold has red 1.0 and blue 0.2, so equal channels prove that the colour was
                // replaced and not merely faded.
                EXPECT_FLOAT_EQ(marks[k]->color.r, marks[k]->color.b) << "greyed";
            }
        }
    }
}
