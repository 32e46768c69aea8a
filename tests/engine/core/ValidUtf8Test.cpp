// Log text is always valid UTF-8: well-formed sequences pass unchanged, every
// stray byte becomes one U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

const std::string kBad = "\xEF\xBF\xBD";

TEST(ValidUtf8, KeepsGoodTextAndReplacesEachBadByte) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"},  // 2, 3 and 4 bytes
        {"a\xFF" "b", "a" + kBad + "b"},
        {"\xC3", kBad},                                 // cut short at the end
        {"\xC3(", kBad + "("},                          // a lead byte without its continuation
        {"\x80\x80", kBad + kBad},                      // continuations without a lead
        {"\xC0\xAF", kBad + kBad},                      // overlong '/'
        {"\xE0\x80\xAF", kBad + kBad + kBad},           // overlong, three bytes
        {"\xED\xA0\x80", kBad + kBad + kBad},           // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},  // past U+10FFFF
        {std::string("nul\0ok", 6), std::string("nul\0ok", 6)},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ValidUtf8(c.in), c.out) << c.in;
}

TEST(ValidUtf8, EveryLogLineReachesItsSinksValid) {
    std::string seen;
    auto sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) { seen = line; });
    engine::Log::SetConsoleEnabled(false);
    engine::Log::Warning("folder \xFF\xFE");
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(seen, "folder " + kBad + kBad);
}

}  // namespace
