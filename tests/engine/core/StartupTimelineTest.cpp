// The start-up timeline: steps in the order they were marked, each with the
// memory of the process then; the first frame and the game scene's first frame
// marked by the runners' after-frame call, which then closes the timeline; the
// work spread over steps and the data made summed by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StartupTimeline.h"

using engine::StartupTimeline;

namespace {

std::vector<std::string> StepNames() {
    std::vector<std::string> out;
    for (const auto& s : StartupTimeline::steps()) out.push_back(s.name);
    return out;
}

bool ReportHas(const std::string& text) {
    for (const std::string& line : StartupTimeline::Report())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(StartupTimeline, StepsUpToTheGameScenesFirstFrameThenNothing) {
    struct Case {
        const char* name;
        std::vector<int> scenes;  // the active scene after each frame
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"a splash, then the game scene", {0, 0, 0, 1, 1},
         {"loaded", "window", "first frame (splash)", "first game-scene frame"}},
        {"the game scene at once", {1, 1}, {"loaded", "window", "first frame (the game scene)"}},
        {"never the game scene", {0, 0}, {"loaded", "window", "first frame (splash)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartupTimeline::Begin();
        StartupTimeline::Mark("loaded");
        StartupTimeline::Mark("window");
        {
            StartupTimeline::Span span("scene building");
        }
        StartupTimeline::AddTime("scene building", 0.25);
        StartupTimeline::AddBytes("text images made", 3 * 1024 * 1024);
        StartupTimeline::AddBytes("text images made", 1024 * 1024);
        for (int scene : c.scenes) StartupTimeline::AfterFrame(scene, false);
        StartupTimeline::Mark("after the start-up");
        const bool reachedGame = c.scenes.back() == 1;
        std::vector<std::string> want = c.steps;
        if (!reachedGame) want.push_back("after the start-up");
        EXPECT_EQ(StepNames(), want);
        EXPECT_EQ(StartupTimeline::finished(), reachedGame);
        double last = 0.0;
        for (const auto& s : StartupTimeline::steps()) {
            EXPECT_GE(s.at, last) << s.name;
            EXPECT_GT(s.residentKb, 0u) << s.name;
            EXPECT_GE(s.peakKb, s.residentKb) << s.name;
            last = s.at;
        }
        EXPECT_TRUE(ReportHas("  " + want.front()));
        EXPECT_TRUE(ReportHas("  " + want.back()));
        EXPECT_TRUE(ReportHas("    4.00 MB  text images made"));
        EXPECT_TRUE(ReportHas("ms  scene building"));
        EXPECT_FALSE(ReportHas("sound synthesis")) << "no kind that took no time";
    }
    StartupTimeline::Begin();
}
