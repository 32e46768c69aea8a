// Where the GL programs' binaries are kept between runs: the cache folder of
// the XDG rules, never a relative one, and none at all where no home is known.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/Options.h"

namespace {

// Sets (or unsets, for nullopt) a variable for one scope.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct CacheDirCase {
    const char* name;
    std::optional<std::string> xdg, home;
    std::string expected;
};

class ProgramCacheDir : public ::testing::TestWithParam<CacheDirCase> {};

TEST_P(ProgramCacheDir, FollowsTheCacheFolderOfTheUser) {
    const CacheDirCase& c = GetParam();
    EnvScope xdg("XDG_CACHE_HOME", c.xdg);
    EnvScope home("HOME", c.home);
    EXPECT_EQ(DefaultProgramCacheDir().string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ProgramCacheDir,
    ::testing::Values(CacheDirCase{"Xdg", "/tmp/xdg-cache", "/home/player", "/tmp/xdg-cache/headway/programs"},
                      CacheDirCase{"RelativeXdgIgnored", "cache", "/home/player", "/home/player/.cache/headway/programs"},
                      CacheDirCase{"EmptyXdgIgnored", "", "/home/player", "/home/player/.cache/headway/programs"},
                      CacheDirCase{"HomeOnly", std::nullopt, "/home/player", "/home/player/.cache/headway/programs"},
                      CacheDirCase{"NeitherKeepsNone", std::nullopt, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
