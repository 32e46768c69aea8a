// The shipped girl-and-boy and girlfriend levels played headless with the
// cheap moves a player tries first: none of them wins, and a girl sent
// through a no-win zone ends the run the way the player sees it, in the
// summary too (her "What", his "What", then the loss).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RunGame.h"
#include "TempDir.h"

namespace {
// One move on one level with the outcome expected of it; the script is the text of an input file.
struct CheapMove {
  const char* name;
  const char* edition;
  int level;
  const char* script;
  const char* result;  // "lost" or "none"; null: anything but "won" (she may rest on the ink)
  bool shrugs;         // the girl and the boy both ask "What" before the loss
};
void PrintTo(const CheapMove& c, std::ostream* os) { *os << c.name; }

// An empty list of events: nothing touches the screen, and the cases using it expect the run to
// end undecided.
const char* const kNothing = "[]";
// Only 0.1 units long, so it is a touch more than a line.
const char* const kTinyStroke =
    R"([{"t": 0.5, "type": "stroke", "world": [[-1.0, 12.0], [-0.9, 12.0]], "duration": 0.2}])";
const char* const kHalfBridge =
    R"([{"t": 0.5, "type": "stroke", "world": [[-2.7, 10.55], [0.0, 10.0], [2.0, 9.8]], "duration": 0.4}])";
const char* const kLowLine =
    R"([{"t": 0.5, "type": "stroke", "world": [[-6.0, 4.0], [6.0, 4.0]], "duration": 0.4}])";
const char* const kPitLine =
    R"([{"t": 0.5, "type": "stroke", "world": [[-3.0, 6.0], [0.0, 5.5], [3.0, 6.5]], "duration": 0.6}])";
const char* const kLooseLine =
    R"([{"t": 0.5, "type": "stroke", "world": [[-3.5, 9.0], [-0.5, 9.5]], "duration": 0.4}])";
const char* const kSwipeMiss =
    R"([{"t": 0.5, "type": "stroke", "world": [[-5.0, 3.0], [5.0, 3.5]], "duration": 0.15}])";
const char* const kSwipeBothRopes =
    R"([{"t": 0.5, "type": "stroke", "world": [[-5.0, 12.0], [5.0, 12.0]], "duration": 0.15}])";
const char* const kSwipeLeftRope =
    R"([{"t": 0.5, "type": "stroke", "world": [[-1.9, 12.0], [-0.4, 12.0]], "duration": 0.15}])";
const char* const kSwipeRightRope =
    R"([{"t": 0.5, "type": "stroke", "world": [[1.2, 12.0], [2.7, 12.0]], "duration": 0.15}])";
const char* const kSwipeRightOfHead =
    R"([{"t": 0.5, "type": "stroke", "world": [[1.5, 10.5], [1.5, 8.0]], "duration": 0.15}])";

// Gives the first entry whose object path ends in `objectEnd` and whose trigger matches, or
// list.size() when there is none. Callers use that size as "not found".
size_t IndexOf(const nlohmann::json& list, const std::string& objectEnd, const std::string& trigger) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string object = list[i]["object"];
    // The length test must come before compare, because the subtraction would wrap around for a
    // shorter name. For "A/GoalBoy/Model", 15 characters, and "GoalBoy/Model", 13, the comparison
    // starts at 2.
    if (list[i]["trigger"] == trigger && object.size() >= objectEnd.size() &&
        object.compare(object.size() - objectEnd.size(), objectEnd.size(), objectEnd) == 0)
      return i;
  }
  return list.size();
}

struct CharacterLevel : ::testing::TestWithParam<CheapMove> {};
}  // namespace

TEST_P(CharacterLevel, ACheapMoveDoesNotWin) {
  const CheapMove& c = GetParam();
  TempDir dir;
  const auto input = dir.Write("input.json", c.script);
  auto run = RunGame({"--headless", "--edition", c.edition, "--data-dir", (dir / "data").string(), "--level",
                      std::to_string(c.level), "--input", input.string(), "--seconds", "12", "--summary", "-"},
                     (dir / "stderr.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto s = run.Summary();
  // A null result marks a move whose end may vary, so only a win is ruled out.
  if (c.result)
    EXPECT_EQ(s["result"], c.result);
  else
    EXPECT_NE(s["result"], "won");
  EXPECT_TRUE(s["log"].empty()) << s["log"].dump();
  // The remaining checks concern the two "What" animations and the loss after them, which the
  // other cases do not expect.
  if (!c.shrugs) return;
  const nlohmann::json& anims = s["animations"];
  const size_t her = IndexOf(anims, "Girl/Model", "What");
  const size_t his = IndexOf(anims, "GoalBoy/Model", "What");
  // Both must be found before their positions are compared or used: an index equal to the size
  // would read past the list.
  ASSERT_LT(her, anims.size()) << anims.dump();
  ASSERT_LT(his, anims.size()) << anims.dump();
  // Position in the list stands for order here, so this holds even when both entries carry the
  // same time.
  EXPECT_LT(her, his) << "she asks first, he answers";
  // Equal to the size means no such entry: he never starts to dance.
  EXPECT_EQ(IndexOf(anims, "GoalBoy/Model", "Dance"), anims.size());
  std::optional<double> lostAt;
  // The payload false marks a loss, and the test on lostAt keeps the first one, so a later repeat
  // cannot hide a loss that came too early.
  for (const auto& e : s["events"])
    if (e["name"] == "OnGameOver" && e["payload"] == false && !lostAt) lostAt = e["time"].get<double>();
  ASSERT_TRUE(lostAt) << s["events"].dump();
  // Equality is allowed, since the loss may fall in the same step as his answer.
  EXPECT_GE(*lostAt, anims[his]["time"].get<double>()) << "the loss comes with his answer";
}

// Wrong moves end in two ways: "lost", or "none" when 12 seconds pass without a decision. Level 22
// and slice level 14 lose without the exchange of "What", so their last field is false.
INSTANTIATE_TEST_SUITE_P(
    Shipped, CharacterLevel,
    ::testing::Values(CheapMove{"Draw21Nothing", "draw", 21, kNothing, "none", false},
                      CheapMove{"Draw21TinyStroke", "draw", 21, kTinyStroke, "lost", true},
                      CheapMove{"Draw21HalfBridge", "draw", 21, kHalfBridge, "lost", true},
                      CheapMove{"Draw21NetOverThePit", "draw", 21, kLowLine, nullptr, false},
                      CheapMove{"Draw21LineInThePit", "draw", 21, kPitLine, "lost", true},
                      CheapMove{"Draw22Nothing", "draw", 22, kNothing, "none", false},
                      CheapMove{"Draw22TinyStroke", "draw", 22, kTinyStroke, "lost", false},
                      CheapMove{"Draw22LowLine", "draw", 22, kLowLine, "lost", false},
                      CheapMove{"Draw23TinyStroke", "draw", 23, kTinyStroke, "lost", true},
                      CheapMove{"Draw23LooseLine", "draw", 23, kLooseLine, "lost", true},
                      CheapMove{"Slice13Miss", "slice", 13, kSwipeMiss, "none", false},
                      CheapMove{"Slice13BothRopes", "slice", 13, kSwipeBothRopes, "lost", true},
                      CheapMove{"Slice13WrongRope", "slice", 13, kSwipeLeftRope, "lost", true},
                      CheapMove{"Slice13RightRopeAlone", "slice", 13, kSwipeRightRope, "none", false},
                      CheapMove{"Slice14Nothing", "slice", 14, kNothing, "none", false},
                      CheapMove{"Slice14WrongSide", "slice", 14, kSwipeRightOfHead, "lost", false}),
    [](const auto& info) { return std::string(info.param.name); });
