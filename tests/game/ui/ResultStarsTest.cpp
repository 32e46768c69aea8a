// The stars of the shipped draw scene: three empty slots on the result panel,
// the earned stars popping into them one by one on their haptics' beats, and
// the ink bar's star marks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ShippedDrawScene.h"
#include "drawing/InkBar.h"
#include "engine/core/Recorder.h"
#include "engine/gui/UiImage.h"
#include "engine/gui/UiShapes.h"
#include "levels/GameController.h"
#include "play/LevelController.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {

struct StarCase {
    float fill;  // ink left at the win, level 1's thresholds are 0.2, 0.4, 0.6
    int stars;
    bool reduceMotion;
};
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.stars << " stars" << (c.reduceMotion ? ", reduce motion" : "");
}

class ResultStars : public ::testing::TestWithParam<StarCase>, public ShippedDrawScene {
protected:
    std::string Star(int k) const { return "Canvas/SuccessPanel/Star" + std::to_string(k + 1); }
    std::string Slot(int k) const { return "Canvas/SuccessPanel/Slot" + std::to_string(k + 1); }
    float ScaleOf(const std::string& path) const { return At(path)->transform().localScale().x; }
    // The star's rectangle as drawn now: empty while it waits for its beat.
    float DrawnArea(const std::string& path) const {
        const glm::vec4 r = Get<engine::UiRect>(path)->screenRect();
        return r.z * r.w;
    }
    int MediumImpacts() const {
        int n = 0;
        for (auto& h : engine::Recorder::Category("haptics")) n += h["name"] == "MediumImpact";
        return n;
    }
    void RunTo(double sinceOver) {
        while (engine::Time::time() - over < sinceOver - 1e-6) w.rt->Frame(kDt);
    }
    double over = 0.0;
};

TEST_P(ResultStars, EmptySlotsShowAndEachEarnedStarPopsInOnItsBeat) {
    const StarCase c = GetParam();
    Load(1);
    GameController::Instance()->SetReduceMotion(c.reduceMotion);
    auto* lc = w.rt->FindAll<LevelController>().front();
    InkBar* ink = Get<InkBar>("Canvas/InkBar");
    ASSERT_NE(ink, nullptr);
    ink->RegisterInkLength(ink->inkLength() * (1.0f - c.fill));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ink->IsStarMarkLit(k), k < c.stars) << "mark " << k;

    over = engine::Time::time();
    EventManager::TriggerEvent(Events::OnGameOver, true);
    ASSERT_EQ(lc->StarsShown(), c.stars);
    RunTo(LevelController::RESULT_PANEL_DELAY + 0.1);
    ASSERT_TRUE(At("Canvas/SuccessPanel")->activeInHierarchy());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Every slot is there, drawn as a star, whatever was earned.
        EXPECT_TRUE(At(Slot(k))->activeSelf());
        EXPECT_EQ(Get<engine::UiImage>(Slot(k))->shape, engine::UiImage::Shape::Star);
        EXPECT_GT(DrawnArea(Slot(k)), 0.0f);
        EXPECT_EQ(Get<engine::UiImage>(Star(k))->shape, engine::UiImage::Shape::Star);
        // The star covers its slot exactly once it is in.
        EXPECT_EQ(Get<engine::UiRect>(Slot(k))->anchoredPosition, Get<engine::UiRect>(Star(k))->anchoredPosition);
        EXPECT_EQ(At(Star(k))->activeSelf(), k < c.stars);
        if (k < c.stars) {
            EXPECT_EQ(DrawnArea(Star(k)) > 0.0f, c.reduceMotion) << "before its beat";
        }
    }

    // Star k's beat: 2 s, 2.25 s, 2.5 s after the game over, with its haptic.
    for (int k = 0; k < c.stars; ++k) {
        SCOPED_TRACE(k);
        const double beat = 2.0 + 0.25 * k;
        RunTo(beat - 0.03);
        EXPECT_EQ(MediumImpacts(), k);
        EXPECT_FLOAT_EQ(ScaleOf(Star(k)), c.reduceMotion ? 1.0f : 0.0f);
        RunTo(beat + 0.1);
        EXPECT_EQ(MediumImpacts(), k + 1);
        if (!c.reduceMotion) {
            EXPECT_GT(ScaleOf(Star(k)), 0.0f) << "popping in";
            if (k + 1 < c.stars) {
                EXPECT_FLOAT_EQ(ScaleOf(Star(k + 1)), 0.0f) << "the next one waits";
            }
        }
    }
    RunTo(2.5 + LevelController::STAR_POP_SECONDS + 0.1);
    EXPECT_EQ(MediumImpacts(), c.stars);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        if (k < c.stars) {
            EXPECT_NEAR(ScaleOf(Star(k)), 1.0f, 1e-5f);
            EXPECT_NEAR(DrawnArea(Star(k)), DrawnArea(Slot(k)), 1e-2f);
        } else {
            EXPECT_FALSE(At(Star(k))->activeSelf());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, ResultStars,
                         ::testing::Values(StarCase{1.0f, 3, false}, StarCase{0.3f, 1, false},
                                           StarCase{0.5f, 2, false}, StarCase{0.7f, 3, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.stars) + "Stars" +
                                    (info.param.reduceMotion ? "ReduceMotion" : "");
                         });

}  // namespace
