/*
 * Builds lists of try outcomes by hand and hands them to the rule functions, so no game runs here.
 * Level() gives a baseline without flaws as long as few random tries win, and the cases then
 * change single outcomes by index before Judge turns the list into a verdict. CompareWithList
 * weighs such a verdict against an entry of the known-flaws list, while SuggestStars gets verdicts
 * whose fields are set directly. Because outcomes are addressed by position, the order in which
 * Level() adds them matters to the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelcheck/CheckRules.h"

// The level check's rules on made-up results: when a level fails, what the
// known-flaws list makes of it, and the stars it suggests.
namespace {
TryOutcome Outcome(std::string name, Try::Family family, std::string result, int stars, double inkLeft = 0.5,
                   double startTime = 0.0) {
    TryOutcome o;
    o.name = std::move(name);
    o.family = family;
    o.result = std::move(result);
    o.stars = stars;
    o.inkLeft = inkLeft;
    o.startTime = startTime;
    return o;
}

// A level whose reference wins with three stars at every start time, and
// `randomWins` of `randomTries` random tries winning with `randomStars`.
std::vector<TryOutcome> Level(int randomTries, int randomWins, int randomStars = 1) {
    // The order is fixed: 0 is the reference, 1 to 4 its start times, 5 the tiny stroke, 6 the
    // stick, and the random tries follow from 7. Tests below overwrite entries by these numbers,
    // so an outcome put in between would shift what they change.
    std::vector<TryOutcome> out{Outcome("reference", Try::Family::Reference, "won", 3, 0.6)};
    for (double t : {0.3, 1.0, 2.5, 4.5}) out.push_back(Outcome("reference at", Try::Family::StartTime, "won", 3, 0.6, t));
    out.push_back(Outcome("tiny stroke #1", Try::Family::Named, "lost", 0, 1.0));
    out.push_back(Outcome("stick over Barrier3Spike #1", Try::Family::Named, "none", 0, 0.8));
    // The wins come first: Level(40, 3) makes random #1 to #3 win and #4 to #40 lose. A losing try
    // gets zero stars whatever randomStars says.
    for (int i = 0; i < randomTries; ++i)
        out.push_back(Outcome("random #" + std::to_string(i + 1), Try::Family::Random, i < randomWins ? "won" : "lost",
                              i < randomWins ? randomStars : 0, 0.3));
    return out;
}

// The flaws are compared as an ordered list, so a case with two of them must name them in the
// order Judge reports them.
struct RuleCase {
    const char* name;
    std::vector<TryOutcome> outcomes;
    std::vector<std::string> flaws;
};
}  // namespace

TEST(LevelCheckRules, ALevelFailsOnACheapThreeStarWinManyRandomWinsOrAFragileReference) {
    auto cheapNamed = Level(40, 0);
    cheapNamed[6] = Outcome("stick over Barrier3Spike #1", Try::Family::Named, "won", 3, 0.8);
    auto cheapNamedTwoStars = Level(40, 0);
    cheapNamedTwoStars[6] = Outcome("stick over Barrier3Spike #1", Try::Family::Named, "won", 2, 0.8);
    // Index 4 is the latest start, 4.5 s. One lost start time is enough for the flaw, though the
    // reference itself still wins.
    auto lateLoss = Level(40, 0);
    lateLoss[4].result = "lost";
    auto referenceLoses = Level(40, 0);
    referenceLoses[0].result = "none";
    auto referenceTwoStars = Level(40, 0);
    referenceTwoStars[0].stars = 2;
    auto crashed = Level(40, 0);
    crashed[5].result = "crashed";
    // Erasing the first outcome leaves the four start-time wins in the list. They do not stand in
    // for the reference: the level is judged like one whose reference does not win.
    auto noReference = Level(40, 0);
    noReference.erase(noReference.begin());
    // The limit on random wins is inclusive: 2 of 40 is 5% and passes, 3 of 40 is 7.5% and does
    // not. Three stars are judged apart from that share, so a single random three-star win is a
    // flaw even at 1 of 40.
    const RuleCase cases[] = {
        {"nothing cheap wins", Level(40, 0), {}},
        {"a cheap try wins with fewer than three stars", cheapNamedTwoStars, {}},
        {"5% of random tries win: at the limit", Level(40, 2), {}},
        {"7.5% of random tries win", Level(40, 3), {Flaw::RandomWins}},
        {"a random try with three stars", Level(40, 1, 3), {Flaw::CheapThreeStars}},
        {"many random three-star wins", Level(20, 5, 3), {Flaw::CheapThreeStars, Flaw::RandomWins}},
        {"a named try with three stars", cheapNamed, {Flaw::CheapThreeStars}},
        {"the reference loses when started late", lateLoss, {Flaw::StartTimeLoss}},
        {"the reference does not win", referenceLoses, {Flaw::ReferenceLoses}},
        {"no reference", noReference, {Flaw::ReferenceLoses}},
        {"the reference wins with two stars", referenceTwoStars, {Flaw::ReferenceShortOfThreeStars}},
        {"a try's game died", crashed, {Flaw::TryCrashed}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelVerdict v = Judge(c.outcomes);
        EXPECT_EQ(v.flaws, c.flaws);
        EXPECT_EQ(v.fails(), !c.flaws.empty());
        EXPECT_EQ(v.tries, c.outcomes.size());
    }
}

TEST(LevelCheckRules, TheVerdictCountsTriesAndNamesTheBestCheapTry) {
    // The three random wins bring two stars, so the three-star stick put in at index 6 is the best
    // cheap try. Index 2 is the start at 1.0 s, the one expected among the lost start times.
    auto outcomes = Level(40, 3, 2);
    outcomes[6] = Outcome("stick over Barrier3Spike #1", Try::Family::Named, "won", 3, 0.7);
    outcomes[2].result = "lost";
    const LevelVerdict v = Judge(outcomes);
    EXPECT_EQ(v.randomTries, 40u);
    EXPECT_EQ(v.randomWins, 3u);
    EXPECT_DOUBLE_EQ(v.randomWinShare, 3.0 / 40.0);
    EXPECT_EQ(v.bestStars, 3);
    EXPECT_EQ(v.bestTry, "stick over Barrier3Spike #1");
    EXPECT_EQ(v.cheapThreeStars, std::vector<std::string>{"stick over Barrier3Spike #1"});
    EXPECT_TRUE(v.referenceWins);
    EXPECT_EQ(v.referenceStars, 3);
    EXPECT_FALSE(v.referenceWinsAtEveryStart);
    EXPECT_EQ(v.lostStartTimes, std::vector<double>{1.0});
    // Only wins count for the ink: the stick leaves 0.7 and the random wins 0.3, while the tiny
    // stroke's 1.0 is passed over because it lost.
    EXPECT_DOUBLE_EQ(v.bestCheapWinInkLeft, 0.7);
    // The reference and its start times are not cheap tries.
    const LevelVerdict onlyReference = Judge(Level(10, 0));
    EXPECT_EQ(onlyReference.bestStars, 0);
    EXPECT_TRUE(onlyReference.bestTry.empty());
    // With no cheap win the value is -1, since 0 would read as a win that used up its ink.
    EXPECT_DOUBLE_EQ(onlyReference.bestCheapWinInkLeft, -1.0);
}

TEST(LevelCheckRules, TheKnownFlawsListPassesAListedLevelOnlyWhileItsFlawsAreThere) {
    const KnownFlaw listed{{Flaw::CheapThreeStars, Flaw::RandomWins}, "a swipe anywhere wins"};
    const KnownFlaw other{{Flaw::StartTimeLoss}, "late starts lose"};
    struct Case {
        const char* name;
        std::vector<TryOutcome> outcomes;
        const KnownFlaw* entry;
        bool pass;
        const char* status;
    } cases[] = {
        {"unlisted, no flaw", Level(40, 0), nullptr, true, "pass"},
        {"unlisted, a flaw", Level(40, 1, 3), nullptr, false, "FAIL"},
        {"listed, its flaws still there", Level(20, 5, 3), &listed, true, "known flaw"},
        {"listed, the flaws gone", Level(40, 0), &listed, false, "flaw gone"},
        {"listed, one of two flaws gone", Level(40, 1, 3), &listed, false, "flaws changed"},
        {"listed, another flaw", Level(20, 5, 3), &other, false, "flaws changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry means the level is not listed, and the verdict alone decides. With an
        // entry, the flaws found must match the listed ones: Level(40, 1, 3) wins 2.5% of its
        // random tries, so it has the three-star flaw but not the random-wins one, and differs
        // from the two listed.
        const ListVerdict r = CompareWithList(Judge(c.outcomes), c.entry);
        EXPECT_EQ(r.pass, c.pass);
        EXPECT_EQ(r.status, c.status);
        if (!c.pass) {
            EXPECT_FALSE(r.message.empty());
        }
    }
}

TEST(LevelCheckRules, TheKnownFlawsListIsReadByLevelKey) {
    const auto list = ParseKnownFlaws(nlohmann::json::parse(R"({"levels": {
        "draw/07": {"flaws": ["random-wins", "cheap-three-stars"], "reason": "a stick wins"},
        "slice/12": {"flaws": ["start-time-loss"]}}})"));
    ASSERT_EQ(list.size(), 2u);
    ASSERT_TRUE(list.count(LevelKey("draw", 7)));
    // The file names random-wins first, yet the flaws come back in the order Judge uses, so the
    // two lists can be compared directly.
    EXPECT_EQ(list.at("draw/07").flaws, (std::vector<std::string>{"cheap-three-stars", "random-wins"}));
    EXPECT_EQ(list.at("draw/07").reason, "a stick wins");
    EXPECT_TRUE(list.count(LevelKey("slice", 12)));
    EXPECT_EQ(LevelKey("draw", 21), "draw/21");
    // A wrong top-level type, a missing "levels" and an entry without "flaws" must throw instead
    // of reading as an empty list. A missing reason is accepted, as slice/12 above shows.
    for (const char* bad : {R"([])", R"({"draw/07": {}})", R"({"levels": {"draw/07": {"reason": "x"}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(ParseKnownFlaws(nlohmann::json::parse(bad)));
    }
}

TEST(LevelCheckRules, SuggestedStarsKeepThreeStarsNearTheReferenceAndAboveCheapWins) {
    // The three-star threshold here is the largest of three values: the reference's ink less a
    // margin, half the reference's ink, and the best cheap win. The second threshold is half of it
    // and the first is 0. For draw with 10 units, 0.5 - 1/10 gives 0.4 and 0.2; a cheap win at
    // 0.45 lifts them to 0.45 and 0.225. A cheap win that reaches the reference leaves no room,
    // and the list is empty.
    struct Case {
        const char* name;
        std::string edition;
        double ink;
        double reference;
        double bestCheap;  // -1: no cheap win
        std::vector<double> expected;
    } cases[] = {
        // One unit of ink of ten under the reference's 0.5.
        {"draw, no cheap win", "draw", 10.0, 0.5, -1.0, {0.0, 0.2, 0.4}},
        {"draw, a cheap win well below", "draw", 10.0, 0.5, 0.1, {0.0, 0.2, 0.4}},
        {"draw, a cheap win close to the reference", "draw", 10.0, 0.5, 0.45, {0.0, 0.225, 0.45}},
        {"draw, a cheap win as good as the reference", "draw", 10.0, 0.5, 0.5, {}},
        // Half a swipe of four under one swipe's 0.75.
        {"slice, no cheap win", "slice", 4.0, 0.75, -1.0, {0.0, 0.312, 0.625}},
        {"slice, a one-swipe cheap win", "slice", 4.0, 0.75, 0.75, {}},
        // A reference that leaves 0.6 units of seven: three stars need half of what it leaves.
        {"draw, less than two units to spare", "draw", 7.0, 0.086, -1.0, {0.0, 0.021, 0.043}},
        {"draw, less than two units to spare, a cheap win above half", "draw", 7.0, 0.086, 0.05, {0.0, 0.025, 0.05}},
        {"slice, one swipe of eight to spare", "slice", 8.0, 0.125, -1.0, {0.0, 0.031, 0.062}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelVerdict v;
        v.referenceWins = true;
        v.referenceStars = 3;
        v.referenceInkLeft = c.reference;
        v.bestCheapWinInkLeft = c.bestCheap;
        const StarSuggestion s = SuggestStars(c.edition, c.ink, v);
        ASSERT_EQ(s.starConfigs.size(), c.expected.size()) << s.note;
        // The expected values are cut, not rounded, to three places: 0.3125 is 0.312 and 0.0215 is
        // 0.021. Cutting keeps a threshold from rising towards the reference.
        for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_NEAR(s.starConfigs[k], c.expected[k], 1e-9);
        EXPECT_FALSE(s.note.empty());
        if (!s.starConfigs.empty()) {
            // A star shows above its threshold: the reference earns all three, no cheap win does.
            EXPECT_GT(c.reference, s.starConfigs[2]);
            // Equal is allowed, because a star needs more ink than its threshold: a cheap win at
            // 0.45 does not earn the star set at 0.45.
            EXPECT_LE(c.bestCheap, s.starConfigs[2]);
            EXPECT_LE(s.starConfigs[0], s.starConfigs[1]);
            EXPECT_LE(s.starConfigs[1], s.starConfigs[2]);
        }
    }
    // No reference win is recorded in this verdict, so there is nothing to measure thresholds
    // from.
    LevelVerdict lost;
    EXPECT_TRUE(SuggestStars("draw", 10.0, lost).starConfigs.empty());
}
