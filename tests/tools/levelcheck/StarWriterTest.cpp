/*
 * Checks the text edit that puts star thresholds into a level, comparing whole strings so that a
 * changed space or line break shows. WithStarConfigs works on text alone and is tried first on
 * layouts it must handle, then on input it must refuse by throwing. WriteStarConfigs makes the
 * same edit to a file in a TempDir, where its return value, the bytes on disk and leftover files
 * are checked too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "tools/levelcheck/StarWriter.h"

// The checker's suggested star thresholds go into a level file with nothing
// else in it touched, whatever layout the designer gave it.
namespace {
struct StarCase {
    const char* name;
    std::string before;
    std::vector<double> stars;
    std::string after;
};

// Binary mode keeps line endings as they are on disk, so comparisons see the exact bytes. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(StarWriter, ReplacesOnlyTheThresholdsWhateverTheLayout) {
    const StarCase cases[] = {
        {"one line", R"({"inkLength": 10, "starConfigs": [0.2, 0.4, 0.6], "propConfigs": []})", {0.0, 0.257, 0.515},
         R"({"inkLength": 10, "starConfigs": [0, 0.257, 0.515], "propConfigs": []})"},
        {"a list over lines", "{\n  \"starConfigs\": [\n    0.2,\n    0.4,\n    0.6\n  ],\n  \"inkLength\": 8\n}\n",
         {0.0, 0.3125, 0.625}, "{\n  \"starConfigs\": [0, 0.313, 0.625],\n  \"inkLength\": 8\n}\n"},
        {"a nested field of the same name stays",
         R"({"props": [{"starConfigs": [9]}], "starConfigs": [0.1, 0.2, 0.3]})", {0.0, 0.25, 0.5},
         R"({"props": [{"starConfigs": [9]}], "starConfigs": [0, 0.25, 0.5]})"},
        {"a key inside a string is not a key", R"({"hintText": "\"starConfigs\": [1]", "starConfigs": [0.1, 0.2, 0.3]})",
         {0.0, 0.2, 0.4}, R"({"hintText": "\"starConfigs\": [1]", "starConfigs": [0, 0.2, 0.4]})"},
        {"no thresholds yet, fields on lines", "{\n  \"inkLength\": 8\n}\n", {0.0, 0.25, 0.5},
         "{\n  \"starConfigs\": [0, 0.25, 0.5],\n  \"inkLength\": 8\n}\n"},
        {"no thresholds yet, one line", R"({"inkLength": 8})", {0.0, 0.25, 0.5},
         R"({"starConfigs": [0, 0.25, 0.5], "inkLength": 8})"},
        {"rounded to 0.001", R"({"starConfigs": []})", {0.0, 0.33333, 0.6666666}, R"({"starConfigs": [0, 0.333, 0.667]})"},
    };
    for (const StarCase& c : cases) {
        const std::string after = WithStarConfigs(c.before, c.stars);
        EXPECT_EQ(after, c.after) << c.name;
        const auto level = nlohmann::json::parse(after);
        ASSERT_TRUE(level["starConfigs"].is_array()) << c.name;
        ASSERT_EQ(level["starConfigs"].size(), c.stars.size()) << c.name;
        // Rounding to three places moves a value by at most 0.0005, which 6e-4 allows: 0.3125
        // comes back as 0.313.
        for (size_t i = 0; i < c.stars.size(); ++i) EXPECT_NEAR(level["starConfigs"][i].get<double>(), c.stars[i], 6e-4) << c.name;
    }
}

TEST(StarWriter, RefusesWhatIsNotALevel) {
    // A starConfigs that is not a list of numbers is refused instead of overwritten, while the
    // empty list in the cases above is accepted and filled.
    for (const char* bad : {"not json", "[0.2, 0.4, 0.6]", R"({"starConfigs": "0.2"})", R"({"starConfigs": [0.2, "x"]})"})
        EXPECT_THROW(WithStarConfigs(bad, {0.0, 0.25, 0.5}), std::runtime_error) << bad;
}

TEST(StarWriter, WritesTheFileInPlaceAndSaysWhetherItChanged) {
    TempDir dir;
    const auto file = dir.Write("level07.json", "{\n  \"inkLength\": 9,\n  \"starConfigs\": [0.2, 0.4, 0.6]\n}\n");
    EXPECT_TRUE(WriteStarConfigs(file, {0.0, 0.3, 0.6}));
    EXPECT_EQ(ReadFile(file), "{\n  \"inkLength\": 9,\n  \"starConfigs\": [0, 0.3, 0.6]\n}\n");
    EXPECT_FALSE(WriteStarConfigs(file, {0.0, 0.3, 0.6})) << "the same thresholds again change nothing";
    EXPECT_FALSE(std::filesystem::exists(dir / "level07.json.tmp")) << "no temporary file left";
    EXPECT_THROW(WriteStarConfigs(dir / "missing.json", {0.0, 0.3, 0.6}), std::runtime_error);
    // The text stops where the value should start, so it does not parse. The error has to come
    // before anything is written, or the file would lose its content.
    const auto broken = dir.Write("broken.json", "{\"starConfigs\": ");
    EXPECT_THROW(WriteStarConfigs(broken, {0.0, 0.3, 0.6}), std::runtime_error);
    EXPECT_EQ(ReadFile(broken), "{\"starConfigs\": ") << "a file that cannot be read as a level is left alone";
}
