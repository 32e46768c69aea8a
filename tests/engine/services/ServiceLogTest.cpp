// The stats outbox stays bounded: analytics.jsonl moves to .1 (then .2, .3)
// before a line would take it past its size, and the oldest file goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TempDir.h"
#include "engine/services/ServiceLog.h"

namespace {
namespace fs = std::filesystem;

TEST(ServiceLog, RotatesBeforeTheFilePassesItsSizeAndKeepsAFewOldFiles) {
    TempDir dir;
    engine::ServiceLog::SetFolder(dir.path());
    const std::string padding(1000, 'x');
    const int events = static_cast<int>(engine::ServiceLog::kMaxBytes * 5 / 1000);
    for (int i = 0; i < events; ++i) engine::ServiceLog::Append({{"n", i}, {"pad", padding}});
    engine::ServiceLog::SetFolder({});

    const fs::path file = dir / "analytics.jsonl";
    int last = -1;
    int lines = 0;
    for (int k = engine::ServiceLog::kKeptFiles; k >= 0; --k) {
        const fs::path f = k == 0 ? file : fs::path(file.string() + "." + std::to_string(k));
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_LE(fs::file_size(f), engine::ServiceLog::kMaxBytes) << f;
        // Whole lines, in order across the files, oldest file first.
        std::ifstream in(f);
        for (std::string line; std::getline(in, line); ++lines) {
            const int n = nlohmann::json::parse(line)["n"];
            if (lines > 0) {
                EXPECT_EQ(n, last + 1) << f;
            }
            last = n;
        }
    }
    EXPECT_FALSE(fs::exists(file.string() + "." + std::to_string(engine::ServiceLog::kKeptFiles + 1)));
    EXPECT_EQ(last, events - 1);          // the newest event is in analytics.jsonl
    EXPECT_LT(lines, events);             // and the oldest ones are gone
}

TEST(ServiceLog, AFileAlreadyTooLargeAtStartIsMovedAsideFirst) {
    TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    {
        std::ofstream big(file, std::ios::binary);
        const std::string line = "{\"old\":true}\n";
        for (std::uintmax_t n = 0; n < engine::ServiceLog::kMaxBytes; n += line.size()) big << line;
    }
    engine::ServiceLog::SetFolder(dir.path());
    engine::ServiceLog::Append({{"new", true}});
    engine::ServiceLog::SetFolder({});
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["new"], true);
}

}  // namespace
