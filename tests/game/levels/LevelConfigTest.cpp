// A level file's star thresholds are checked when the level is loaded: a
// malformed list is a data error naming the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempAssetRoot.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "levels/LevelConfig.h"

namespace {

// Each case uses its own file name, so a level cached for an earlier case cannot be returned for a
// later one.
class LevelConfigLoad : public TempAssetRootTest {
protected:
    // Writes levels/<name>.json holding `fields` and loads it as a level.
    std::shared_ptr<const LevelConfig> Load(const std::string& name, const std::string& fields) {
        // The extra fields follow the 20 directly, so a non-empty string must start with a comma:
        // ", \"starConfigs\": []" gives {"inkLength": 20, "starConfigs": []}, while an empty one
        // leaves just the ink length.
        dir.Write("levels/" + name + ".json", "{\"inkLength\": 20" + fields + "}");
        return engine::Assets::Load<LevelConfig>("levels/" + name + ".json");
    }
};

// A list that is too short is blamed as a whole, a bad entry by its index. When values fall, the
// later one is blamed: in 0.1, 0.3, 0.2 that is starConfigs[2].
TEST_F(LevelConfigLoad, AMalformedStarListIsADataErrorNamingTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* stars;
        const char* field;
        const char* says;
    } cases[] = {
        {"two", "[0.1, 0.2]", "starConfigs", "at least three"},
        {"none", "[]", "starConfigs", "at least three"},
        {"above_one", "[0.1, 0.2, 1.5]", "starConfigs[2]", "from 0 to 1"},
        {"negative", "[-0.1, 0.2, 0.3]", "starConfigs[0]", "from 0 to 1"},
        {"falling", "[0.1, 0.3, 0.2]", "starConfigs[2]", "rise"},
        {"falling_fourth", "[0.1, 0.2, 0.3, 0.25]", "starConfigs[3]", "rise"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Load(c.name, std::string(", \"starConfigs\": ") + c.stars);
            // Reached only when Load returned without throwing.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            // The error gives the path with the asset root in front, although Load was passed the
            // name without it.
            EXPECT_EQ(e.file(), "assets/levels/" + std::string(c.name) + ".json");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The range includes both 0 and 1, and equal neighbours are allowed, as in 0, 0.4, 0.4, 1. A
// fourth entry is kept, and a level with no list gets 0.2, 0.3, 0.5.
TEST_F(LevelConfigLoad, WellFormedStarListsLoadAsWritten) {
    struct Case {
        const char* name;
        const char* fields;
        std::vector<float> stars;
    } cases[] = {
        {"three", ", \"starConfigs\": [0.1, 0.2, 0.3]", {0.1f, 0.2f, 0.3f}},
        {"four", ", \"starConfigs\": [0.2, 0.3, 0.5, 0.9]", {0.2f, 0.3f, 0.5f, 0.9f}},
        {"ends_and_ties", ", \"starConfigs\": [0, 0.4, 0.4, 1]", {0.0f, 0.4f, 0.4f, 1.0f}},
        {"default", "", {0.2f, 0.3f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = Load(c.name, c.fields);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->starConfigs, c.stars);
        EXPECT_EQ(level->inkLength, 20.0f);
    }
}

}  // namespace
