// The player's settings store: defaults, saving by temporary file and rename,
// and a corrupted file kept aside with one warning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

using coretest::TempDir;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class CoreSettings : public ::testing::Test {
protected:
    void SetUp() override {
        sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) warnings.push_back(line);
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        file = dir / "draw/settings.json";
    }
    void TearDown() override { sink.Reset(); }
    bool NoTempFileLeft() const {
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.path().extension() == ".tmp") return false;
        return true;
    }

    TempDir dir;
    fs::path file;
    engine::Subscription sink;
    std::vector<std::string> warnings, errors;
    engine::SettingsStore store;
};

TEST_F(CoreSettings, ReadsWithDefaultsAndKeepsWhatIsWritten) {
    store.Open(file);  // no file yet: all defaults, no warning
    EXPECT_EQ(store.GetInt("level", 1), 1);
    EXPECT_EQ(store.GetInt("sound"), 0);
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("level", 7);
    store.SetInt("sound", -1);
    store.SetInt("big", 2147483647);
    EXPECT_EQ(store.GetInt("level", 1), 7);
    EXPECT_TRUE(store.HasKey("level"));
    store.DeleteKey("sound");
    EXPECT_EQ(store.GetInt("sound", 5), 5);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(file));  // nothing on disk until saved

    ASSERT_TRUE(store.Save());
    engine::SettingsStore again;
    again.Open(file);
    EXPECT_EQ(again.GetInt("level"), 7);
    EXPECT_EQ(again.GetInt("big"), 2147483647);
    EXPECT_FALSE(again.HasKey("sound"));
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(CoreSettings, SaveReplacesTheFileThroughARename) {
    store.Open(file);
    store.SetInt("stars", 3);
    ASSERT_TRUE(store.Save());
    // A second name for the saved file: written in place it would change too;
    // replaced by a rename it keeps the old text.
    const fs::path oldName = dir / "old-link.json";
    fs::create_hard_link(file, oldName);
    const std::string before = TempDir::Read(file);

    store.SetInt("stars", 4);
    store.SetInt("level", 12);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(TempDir::Read(oldName), before);
    const auto json = nlohmann::json::parse(TempDir::Read(file));
    EXPECT_EQ(json, nlohmann::json({{"stars", 4}, {"level", 12}}));
    EXPECT_TRUE(NoTempFileLeft());
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".bak")));
}

TEST_F(CoreSettings, SaveFailureIsReportedAndLeavesTheOldFile) {
    store.Open(file);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = TempDir::Read(file);
    // The temporary file's place is taken by a folder: the save cannot go through.
    fs::create_directories(file.string() + ".tmp/x");
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(TempDir::Read(file), before);
    EXPECT_EQ(errors.size(), 1u);
    // Every later save fails the same way: still the one error, not one per save.
    store.SetInt("a", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(errors.size(), 1u);
    // Once a save goes through, a new failure is news again.
    fs::remove_all(file.string() + ".tmp");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(nlohmann::json::parse(TempDir::Read(file))["a"], 3);
    fs::create_directories(file.string() + ".tmp/x");
    store.SetInt("a", 4);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(errors.size(), 2u);
}

struct CorruptCase {
    const char* name;
    const char* text;
};
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}
class CoreSettingsCorrupt : public CoreSettings, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CoreSettingsCorrupt, IsKeptAsideReportedOnceAndTheDefaultsApply) {
    const std::string text = GetParam().text;
    TempDir::WriteFile(file, text);
    const fs::path backup = file.string() + ".bak";

    store.Open(file);
    EXPECT_EQ(store.GetInt("level", 4), 4);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(TempDir::Read(backup), text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));

    // Opened again (a later start): nothing more to report.
    engine::SettingsStore again;
    again.Open(file);
    EXPECT_EQ(warnings.size(), 1u);

    // Saving writes a good file again; the backup stays.
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Save());
    engine::SettingsStore third;
    third.Open(file);
    EXPECT_EQ(third.GetInt("level"), 2);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(TempDir::Read(backup), text);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreSettingsCorrupt,
                         ::testing::Values(CorruptCase{"NotJson", "level=3\n"},
                                           CorruptCase{"Truncated", "{\"level\": 3"}, CorruptCase{"Empty", ""},
                                           CorruptCase{"NotAnObject", "[1, 2, 3]"},
                                           CorruptCase{"Fraction", "{\"level\": 3, \"volume\": 0.5}"},
                                           CorruptCase{"Text", "{\"level\": \"3\"}"},
                                           CorruptCase{"Boolean", "{\"sound\": true}"},
                                           CorruptCase{"Nested", "{\"level\": {\"n\": 3}}"},
                                           CorruptCase{"OutOfRange", "{\"level\": 4294967296}"},
                                           CorruptCase{"LargestUnsigned", "{\"level\": 18446744073709551615}"},
                                           CorruptCase{"StrayByte", "{\"a\": \"\xff\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What stands in the settings file's place is not a file: a FIFO would block
// the start for ever if opened, a folder reads as nothing. Both are kept aside.
TEST_F(CoreSettings, SomethingOtherThanAFileIsKeptAsideWithoutBeingOpened) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(dir / "draw");
        fs::create_directories(dir / "draw");
        warnings.clear();
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_directories(file / "inner");
        }
        store.Open(file);
        EXPECT_TRUE(store.values().empty());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr("not a regular file"));
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".bak")));
        store.SetInt("level", 5);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(nlohmann::json::parse(TempDir::Read(file))["level"], 5);
    }
}

TEST_F(CoreSettings, ABackupNeverReplacesAnEarlierBackup) {
    const char* corrupt[] = {"first {", "second {", "third {"};
    for (const char* text : corrupt) {
        TempDir::WriteFile(file, text);
        store.Open(file);
    }
    EXPECT_EQ(TempDir::Read(file.string() + ".bak"), "first {");
    EXPECT_EQ(TempDir::Read(file.string() + ".bak.1"), "second {");
    EXPECT_EQ(TempDir::Read(file.string() + ".bak.2"), "third {");
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(CoreSettings, AFileThatCouldNotBeKeptAsideIsNeverSavedOver) {
    // Every backup name is taken: the unreadable file has to stay where it is.
    TempDir::WriteFile(file.string() + ".bak", "old");
    for (int n = 1; n < 1000; ++n) TempDir::WriteFile(file.string() + ".bak." + std::to_string(n), "old");
    TempDir::WriteFile(file, "precious {");
    store.Open(file);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("nothing is saved over it"));
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(TempDir::Read(file), "precious {");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(CoreSettings, AStaleTemporaryFileIsClearedAndABlockingOneReportedOnce) {
    store.Open(file);
    store.SetInt("level", 1);
    ASSERT_TRUE(store.Save());
    const fs::path temp = file.string() + ".tmp";

    // A save cut short left its temporary file: it goes at the next start.
    TempDir::WriteFile(temp, "{\"level\": 9");
    store.Open(file);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(store.GetInt("level"), 1);

    // A folder full of things in its place cannot go: one warning, and the
    // saves it blocks add no error of their own.
    fs::create_directories(temp / "x");
    store.Open(file);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(temp.string()));
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(nlohmann::json::parse(TempDir::Read(file))["level"], 1);
}

}  // namespace
