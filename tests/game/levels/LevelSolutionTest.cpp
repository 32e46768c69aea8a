// A level's reference solution read as game data: its strokes, in order, and
// a malformed file refused as a data error naming the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "TempAssetRoot.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "levels/LevelSolution.h"

namespace {

class LevelSolutionLoad : public TempAssetRootTest {
protected:
    // Writes to the same path on each call and returns it relative to the asset root, the form
    // Exists and Load take.
    std::string Put(const std::string& text) {
        dir.Write("solutions/draw/level01.json", text);
        return "solutions/draw/level01.json";
    }
};

// The click sits between the two strokes, so the third action becomes strokes[1]. That stroke has
// no duration and still loads.
TEST_F(LevelSolutionLoad, StrokesAreReadInOrderAndOtherActionsAreLeftOut) {
    const auto name = Put(R"([
        {"t": 0.5, "type": "stroke", "world": [[-3.9, 9.35], [2.6, 6.55]], "duration": 0.8},
        {"t": 1.0, "type": "click", "button": "Retry"},
        {"t": 2.0, "type": "stroke", "world": [[1, 2], [3, 4], [5, 6]]}])");
    ASSERT_TRUE(LevelSolution::Exists(name));
    EXPECT_FALSE(LevelSolution::Exists("solutions/draw/level02.json"));
    const auto s = LevelSolution::Load(name);
    ASSERT_EQ(s->strokes.size(), 2u);
    EXPECT_DOUBLE_EQ(s->strokes[0].t, 0.5);
    EXPECT_DOUBLE_EQ(s->strokes[0].duration, 0.8);
    ASSERT_EQ(s->strokes[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(s->strokes[0].points[1].x, 2.6f);
    EXPECT_FLOAT_EQ(s->strokes[0].points[1].y, 6.55f);
    EXPECT_EQ(s->strokes[1].points.size(), 3u);
}

// The field is a path to the innermost faulty value: empty when the top level is not a list,
// "[0].world" for a missing or empty point list, and "[0].world[1]" when the second point is the
// one out of range.
TEST_F(LevelSolutionLoad, AMalformedSolutionIsADataErrorNamingTheField) {
    struct Bad {
        const char* text;
        const char* field;
    };
    const Bad cases[] = {
        {R"({"t": 1})", ""},
        {R"([3])", "[0]"},
        {R"([{"type": "stroke"}])", "[0].world"},
        {R"([{"type": "stroke", "world": []}])", "[0].world"},
        {R"([{"type": "stroke", "world": [[1, 2, 3]]}])", "[0].world[0]"},
        {R"([{"type": "stroke", "world": [[1, 2], [5000, 0]]}])", "[0].world[1]"},
        {R"([{"type": "stroke", "world": [[1, "a"]]}])", "[0].world[0]"},
        {R"([{"type": "stroke", "t": -1e9, "world": [[1, 2]]}])", "[0].t"},
    };
    for (const Bad& c : cases) {
        // Put() reuses one path, so whatever is cached for it is dropped before the next text is
        // loaded.
        engine::Assets::ClearCache();
        const auto name = Put(c.text);
        try {
            LevelSolution::Load(name);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.field(), c.field) << c.text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("level01.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(LevelSolutionLoad, EveryShippedSolutionLoads) {
    // Leaves the temporary folder for the real assets; the macro has to be defined when the test
    // is compiled.
    engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    int loaded = 0;
    for (const char* edition : {"draw", "slice"})
        for (int n = 1; n <= 31; ++n) {
            // The longest name, "solutions/slice/level31.json", takes 28 characters and a
            // terminator, well within 64.
            char name[64];
            std::snprintf(name, sizeof name, "solutions/%s/level%02d.json", edition, n);
            // Both editions are tried up to level 31, so gaps are expected here. The total after
            // the loop is what catches a solution that has disappeared: 31 + 14 = 45 of the 62
            // names tried must load.
            if (!LevelSolution::Exists(name)) continue;
            EXPECT_FALSE(LevelSolution::Load(name)->strokes.empty()) << name;
            ++loaded;
        }
    EXPECT_EQ(loaded, 31 + 14);  // every level of both catalogues has one
}

}  // namespace
