// HW_ASSERT: a broken check of the program's own logic is logged with its
// condition, place and reason, then the program aborts, in every build.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

// __LINE__ + 1 is the number of the very next line, where HW_ASSERT stands, so nothing may be put
// between the two.
constexpr int kBrokenSumLine = __LINE__ + 1;
// The check holds for a = 3 alone: 2 gives 4 and 1 gives 3, which both abort.
void BrokenSum(int a) { HW_ASSERT(a + 2 == 5, "sums of small integers are exact"); }

std::string BrokenSumLine() {
    // A regular expression, hence the escaped + and dots; [^ ]* takes whatever folder the compiler
    // put before the file name.
    return "assertion failed: a \\+ 2 == 5 at [^ ]*AssertTest\\.cpp:" + std::to_string(kBrokenSumLine) +
           ": sums of small integers are exact";
}

class EngineAssertDeathTest : public ::testing::Test {
protected:
    // In this style the death test runs the test program anew for the child process instead of
    // going on from a plain fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineAssertDeathTest, AFailedCheckLogsConditionFileLineAndMessageThenAborts) {
    EXPECT_EXIT(BrokenSum(2), ::testing::KilledBySignal(SIGABRT), BrokenSumLine());
}

TEST_F(EngineAssertDeathTest, TheLineGoesToTheLogSinksAndToStderrWhenTheConsoleIsQuiet) {
    auto quietWithSink = [] {
        engine::Log::SetConsoleEnabled(false);
        // The sink's handle stays in a local, so it is still held while BrokenSum runs.
        engine::Subscription sink = engine::Log::AddSink([](engine::LogLevel level, const std::string& m) {
            std::fprintf(stderr, "sink saw %s: %s\n", engine::ToString(level), m.c_str());
        });
        BrokenSum(1);
    };
    // The sink's line is expected first, then the [error] line, printed although the console is
    // off.
    EXPECT_EXIT(quietWithSink(), ::testing::KilledBySignal(SIGABRT),
                "sink saw error: " + BrokenSumLine() + "\n\\[error\\] " + BrokenSumLine());
}

TEST_F(EngineAssertDeathTest, ASecondRuntimeWhileOneRunsIsAProgrammingError) {
    // EXPECT_DEATH takes any failing exit, so the message is what ties the death to this check.
    EXPECT_DEATH(
        {
            engine::Runtime first;
            engine::Runtime second;
        },
        "assertion failed: !g_current at [^ ]*Runtime\\.cpp:[0-9]+: one runtime at a time");
}

TEST(EngineAssert, AHoldingCheckEvaluatesItsConditionOnceAndNotItsMessage) {
    int conditions = 0, messages = 0;
    auto message = [&messages] {
        ++messages;
        return std::string("built only for a failure");
    };
    // A second evaluation would make the condition 2 == 1, so the check itself would fail.
    HW_ASSERT(++conditions == 1, message());
    BrokenSum(3);
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(messages, 0);
}

}  // namespace
