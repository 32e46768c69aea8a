/*
 * Runs GenerateTries on a small made-up level and checks where its tries draw, how they are timed
 * and that they repeat, then checks how LevelFacts are loaded. MadeUpLevel, TwoStrokes and kArea
 * are the shared input; a TryPlan sets the seed and the number of random tries, and the tests pick
 * tries out by family or name. Points turns a try's script back into coordinates, so the checks
 * look at the strokes themselves. The facts tests first write a tiny asset tree into a TempDir and
 * then go through the shipped levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "TempDir.h"
#include "tools/levelcheck/LevelFacts.h"
#include "tools/levelcheck/TryGenerator.h"

// The level check's tries: where they draw, when, and that a seed gives the
// same tries every time.
namespace {
LevelFacts MadeUpLevel(const std::string& edition) {
    LevelFacts f;
    f.edition = edition;
    f.level = 3;
    // The second head's centre is 0.5 from the right and top edges of kArea, and its radius takes
    // up 0.44 of that. A ring much wider than the head must therefore be fitted to stay inside.
    f.heads = {{{-4.0f, 14.0f}, 0.44f}, {{5.5f, 16.5f}, 0.44f}};  // the second close to the area's corner
    f.bodies = {{4.0f, 5.0f}, {-4.0f, 5.0f}};
    // The rock reaches x 6.5, past kArea's right edge at 6, and its top lies on the area's top at
    // 17. A stick laid over it has to be brought back inside.
    f.hazards = {{"Barrier3Spike", {-1.5f, 1.0f}, {1.5f, 2.1f}}, {"Rock", {5.5f, 16.0f}, {6.5f, 17.0f}}};
    f.inkLength = 10.0f;
    return f;
}

const PlayArea kArea{{-6.0f, -2.0f}, {6.0f, 17.0f}};

// The first stroke begins at x -8, two units left of kArea, so tries that replay the solution
// cannot be held to the area. The strokes start 1.2 s apart, which the start-time check relies on.
nlohmann::json TwoStrokes() {
    return nlohmann::json::parse(R"([
        {"t": 0.8, "type": "stroke", "world": [[-8.0, 3.0], [0.0, 2.0]], "duration": 0.6},
        {"t": 2.0, "type": "stroke", "world": [[1.0, 3.0], [3.0, 2.0]], "duration": 0.5}])");
}

// Flattens the script into one list, so which event a point came from is lost. Events without
// "world", such as a click, add nothing. It expects a list of pairs, as stroke events have; a down
// or move event holds a single pair, and indexing its numbers would throw.
std::vector<glm::vec2> Points(const Try& t) {
    std::vector<glm::vec2> out;
    for (const auto& e : t.script)
        for (const auto& p : e.value("world", nlohmann::json::array())) out.push_back({p[0].get<float>(), p[1].get<float>()});
    return out;
}

size_t Count(const std::vector<Try>& tries, Try::Family family) {
    size_t n = 0;
    for (const auto& t : tries) n += t.family == family;
    return n;
}
}  // namespace

TEST(LevelCheckTries, EveryCheapTryDrawsInsideThePlayArea) {
    for (const std::string edition : {"draw", "slice"}) {
        SCOPED_TRACE(edition);
        TryPlan plan;
        plan.randomTries = 200;
        const auto tries = GenerateTries(MadeUpLevel(edition), TwoStrokes(), kArea, plan);
        for (const Try& t : tries) {
            // The solution's own strokes are the designer's: they may reach past the area.
            if (t.family == Try::Family::Reference || t.family == Try::Family::StartTime || t.name == "first stroke alone")
                continue;
            SCOPED_TRACE(t.name);
            // Without this check a try with no points would pass the loop below untested.
            ASSERT_FALSE(Points(t).empty());
            for (glm::vec2 p : Points(t)) EXPECT_TRUE(kArea.Contains(p)) << p.x << ", " << p.y;
            // The playing time must go past the end of the script, or the try would stop before
            // its stroke is done.
            EXPECT_GT(t.seconds, ScriptEnd(t.script));
        }
    }
    // An area narrower than the longest stroke still holds every try.
    const PlayArea narrow{{-1.0f, 0.0f}, {1.0f, 20.0f}};
    // The area is 2 wide and 20 high, so a stroke longer than 2 cannot lie level in it: it fits
    // only when steep enough or cut short.
    TryPlan plan;
    plan.randomTries = 40;
    for (const Try& t : GenerateTries(MadeUpLevel("draw"), TwoStrokes(), narrow, plan)) {
        if (t.family != Try::Family::Random) continue;
        for (glm::vec2 p : Points(t)) EXPECT_TRUE(narrow.Contains(p)) << t.name;
    }
}

TEST(LevelCheckTries, TheSameSeedGivesTheSameTriesAndAnotherSeedOthers) {
    TryPlan plan;
    plan.randomTries = 30;
    const auto a = GenerateTries(MadeUpLevel("draw"), TwoStrokes(), kArea, plan);
    const auto b = GenerateTries(MadeUpLevel("draw"), TwoStrokes(), kArea, plan);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].script, b[i].script) << a[i].name;
        EXPECT_EQ(a[i].seconds, b[i].seconds);
    }
    plan.seed = 2;
    const auto c = GenerateTries(MadeUpLevel("draw"), TwoStrokes(), kArea, plan);
    ASSERT_EQ(c.size(), a.size());
    size_t differ = 0;
    // Tries are compared index by index, which works because the seed does not change how many
    // there are. One random script shared between the two seeds would give 29 instead of 30.
    for (size_t i = 0; i < a.size(); ++i) differ += a[i].family == Try::Family::Random && a[i].script != c[i].script;
    EXPECT_EQ(differ, 30u);
    // Each level draws its own random strokes from the same seed.
    EXPECT_NE(LevelSeed(1, "draw", 3), LevelSeed(1, "draw", 4));
    EXPECT_NE(LevelSeed(1, "draw", 3), LevelSeed(1, "slice", 3));
    EXPECT_EQ(LevelSeed(1, "draw", 3), LevelSeed(1, "draw", 3));
    // The generator's sequence is fixed: the same numbers on every machine.
    SplitMix rng(1);
    // The first number for seed 1 is written out, so a change to the generator's arithmetic shows
    // here. Such a change would also alter which random tries a seed stands for.
    EXPECT_EQ(rng.Next(), 0x910a2dec89025cc1ull);
    const double u = rng.Uniform();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
}

TEST(LevelCheckTries, RandomStrokesTakeEachLengthInTurn) {
    TryPlan plan;
    plan.randomTries = 16;
    const auto tries = GenerateTries(MadeUpLevel("slice"), TwoStrokes(), kArea, plan);
    size_t i = 0;
    for (const Try& t : tries) {
        if (t.family != Try::Family::Random) continue;
        const auto p = Points(t);
        ASSERT_EQ(p.size(), 2u);
        // The counter i moves on random tries alone, so named tries in the list do not shift the
        // cycle: random try i takes length i modulo the number of lengths, starting again from the
        // first when they run out.
        EXPECT_NEAR(glm::distance(p[0], p[1]), plan.lengths[i % plan.lengths.size()], 0.01) << t.name;
        EXPECT_DOUBLE_EQ(t.script[0]["t"].get<double>(), 0.5);
        ++i;
    }
    // Without this count the loop would also pass on a list with no random tries in it.
    EXPECT_EQ(i, 16u);
}

TEST(LevelCheckTries, TheNamedTriesFollowTheLevel) {
    TryPlan plan;
    plan.randomTries = 0;
    const auto draw = GenerateTries(MadeUpLevel("draw"), TwoStrokes(), kArea, plan);
    std::set<std::string> names;
    for (const auto& t : draw) names.insert(t.name);
    // The number after # is the place in the level's whole list of hazards or heads, counted from
    // 1, not a count per kind: the rock is the second hazard and so is #2.
    for (const char* n : {"reference", "stick over Barrier3Spike #1", "stick over Rock #2", "ring around head #1",
                          "ring around head #2", "first stroke alone", "tiny stroke #1", "tiny stroke #6"})
        EXPECT_TRUE(names.count(n)) << n;
    EXPECT_EQ(Count(draw, Try::Family::Random), 0u);
    EXPECT_EQ(Count(draw, Try::Family::Reference), 1u);

    for (const Try& t : draw) {
        const auto p = Points(t);
        if (t.name == "stick over Barrier3Spike #1") {
            // Level, above the spikes' top, as wide as them and a little more.
            ASSERT_EQ(p.size(), 2u);
            EXPECT_FLOAT_EQ(p[0].y, p[1].y);
            EXPECT_GT(p[0].y, 2.1f);
            EXPECT_LT(p[0].x, -1.5f);
            EXPECT_GT(p[1].x, 1.5f);
        } else if (t.name == "ring around head #1") {
            // Closed, all round the head, clear of it.
            ASSERT_GE(p.size(), 12u);
            // The ring ends where it began, within a small tolerance for the float arithmetic on
            // its points.
            EXPECT_LT(glm::distance(p.front(), p.back()), 1e-3f);
            for (glm::vec2 q : p) EXPECT_GT(glm::distance(q, glm::vec2(-4.0f, 14.0f)), 0.44f);
        } else if (t.name == "first stroke alone") {
            ASSERT_EQ(t.script.size(), 1u);
            // The event is taken over whole, with its time of 0.8 and the part that lies outside
            // the area.
            EXPECT_EQ(t.script[0], TwoStrokes()[0]);
        }
    }

    // The reference at each start time: its first stroke starts then, the rest keep their spacing.
    std::vector<double> starts;
    for (const Try& t : draw) {
        if (t.family != Try::Family::StartTime) continue;
        starts.push_back(t.startTime);
        ASSERT_EQ(t.script.size(), 2u);
        EXPECT_NEAR(t.script[0]["t"].get<double>(), t.startTime, 1e-9);
        // The 1.2 is 2.0 - 0.8 from TwoStrokes. Moving the first stroke to 2.5, for example, puts
        // the second at 3.7.
        EXPECT_NEAR(t.script[1]["t"].get<double>() - t.script[0]["t"].get<double>(), 1.2, 1e-9);
        EXPECT_EQ(t.script[0]["world"], TwoStrokes()[0]["world"]);
    }
    // There is one such try for each start time in the plan, in the plan's order.
    EXPECT_EQ(starts, plan.startTimes);

    // A swipe cannot ring a head; one stroke has no "first stroke alone".
    const auto slice = GenerateTries(MadeUpLevel("slice"), nlohmann::json::array({TwoStrokes()[0]}), kArea, plan);
    for (const Try& t : slice) {
        EXPECT_EQ(t.name.find("ring"), std::string::npos);
        EXPECT_NE(t.name, "first stroke alone");
    }
}

TEST(LevelCheckTries, StrokesAreStrokeEventsOrRunsFromDownToUp) {
    const auto script = nlohmann::json::parse(R"([
        {"t": 0.5, "type": "down", "world": [0, 0]}, {"t": 0.6, "type": "move", "world": [1, 0]},
        {"t": 0.7, "type": "up", "world": [1, 0]}, {"t": 1.0, "type": "click", "button": "Settings"},
        {"t": 2.0, "type": "stroke", "world": [[0, 0], [1, 1]], "duration": 0.5}])");
    // The down, move and up events form one stroke of three events, and the stroke event is one by
    // itself. The click between them belongs to neither and is left out.
    const auto strokes = SplitStrokes(script);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].size(), 3u);
    EXPECT_EQ(strokes[1][0]["type"], "stroke");
    // The end counts the last stroke's duration: it starts at 2.0 and takes 0.5.
    EXPECT_DOUBLE_EQ(ScriptEnd(script), 2.5);
}

// Heads, bodies and hazards as the level file and the templates place them.
TEST(LevelCheckFacts, HeadsAndHazardsComeFromTheLevelFileAndTheTemplates) {
    TempDir root;
    // The catalogue is the GameController's m_LevelConfigs list. The Camera object has no
    // components at all, and the search must pass over it without failing.
    root.Write("scenes/draw/game.json", R"({"objects": [{"name": "Camera"},
        {"name": "GameController", "components": [{"type": "GameController",
         "m_LevelConfigs": ["levels/draw/a.json", "levels/draw/b.json"]}]}]})");
    // These tables lead from the names in a level file to templates: BoyWithCap gives Head for the
    // head, and Barrier3Spike gives Spikes, which is read from templates/Spikes.json.
    root.Write("game_constant.json", R"({
        "HeadBodyPairs": [{"headBodyName": "BoyWithCap", "headTemplate": "Head", "bodyTemplate": "Body"}],
        "PropToObjects": [{"PropName": "Barrier3Spike", "PropObject": "Spikes"},
                          {"PropName": "StaticPlatform1", "PropObject": "Platform"},
                          {"PropName": "Rock", "PropObject": "Rock"}]})");
    root.Write("templates/Head.json", R"({"name": "Head", "tag": "Head",
        "components": [{"type": "CircleCollider", "radius": 0.6}]})");
    // The strip's box covers both colliders: the BoxCollider gives x -1.5 to 1.5 and y 0 to 0.3,
    // and the polygon's tip raises the top to 1.1.
    root.Write("templates/Spikes.json", R"({"name": "Spikes", "tag": "Barrier",
        "components": [{"type": "BoxCollider", "size": [3, 0.3, 1], "center": [0, 0.15, 0]},
                       {"type": "PolygonCollider", "points": [[-0.5, 0.3], [0.5, 0.3], [0, 1.1]]}]})");
    // The platform has a BoxCollider like the spikes but no tag, and it must not come back as a
    // hazard: a collider alone does not make one.
    root.Write("templates/Platform.json", R"({"name": "Platform",
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
    root.Write("templates/Rock.json", R"({"name": "Rock", "tag": "Rock",
        "components": [{"type": "CircleCollider", "radius": 0.5}]})");
    root.Write("levels/draw/a.json", "{}");
    // Props come in two forms: propConfigV2s entries have a PropName that goes through the table
    // above, while a propConfigs entry names its template. The expected hazards hold the first
    // form before the second, so the rock is at index 2.
    root.Write("levels/draw/b.json", R"({
        "headBodyName": "BoyWithCap",
        "headTransformConfig": {"position": [-3, 12, 0]}, "bodyTransformConfig": {"position": [3, 4, 0]},
        "hasSecondHeadBody": true, "headBodyName2": "BoyWithCap",
        "headTransformConfig2": {"position": [2, 13, 0]}, "bodyTransformConfig2": {"position": [-2, 4, 0]},
        "propConfigV2s": [
          {"PropName": "StaticPlatform1", "Position": [0, 3, 0], "Scale": [4, 0.5, 1]},
          {"PropName": "Barrier3Spike", "Position": [1, 0.5, 0], "Scale": [2, 1, 1]},
          {"PropName": "Barrier3Spike", "Position": [-4, 6, 0], "Scale": [1, 1, 1], "Rotation": [0, 0, 90]}],
        "propConfigs": [{"template": "Rock", "position": [0, 15, 0]}],
        "starConfigs": [0.1, 0.2, 0.3], "inkLength": 12})");

    EXPECT_EQ(LevelCatalogue(root.path(), "draw"), (std::vector<std::string>{"levels/draw/a.json", "levels/draw/b.json"}));
    // Level numbers count from 1, so level 2 is the second entry of the catalogue.
    const LevelFacts f = LevelFacts::Load(root.path(), "draw", 2);
    EXPECT_EQ(f.file, "levels/draw/b.json");
    ASSERT_EQ(f.heads.size(), 2u);
    EXPECT_EQ(f.heads[1].position, glm::vec2(2.0f, 13.0f));
    EXPECT_FLOAT_EQ(f.heads[0].radius, 0.6f);
    ASSERT_EQ(f.bodies.size(), 2u);
    EXPECT_EQ(f.bodies[0], glm::vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(f.inkLength, 12.0f);
    EXPECT_EQ(f.starConfigs, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    ASSERT_EQ(f.hazards.size(), 3u) << "two spike strips and a rock; the platform is no hazard";
    // Scaled twice as wide: x 1 +- 3, y 0.5 .. 1.6.
    EXPECT_NEAR(f.hazards[0].min.x, -2.0f, 1e-5f);
    EXPECT_NEAR(f.hazards[0].max.x, 4.0f, 1e-5f);
    EXPECT_NEAR(f.hazards[0].min.y, 0.5f, 1e-5f);
    EXPECT_NEAR(f.hazards[0].max.y, 1.6f, 1e-5f);
    // Turned a quarter: the strip stands up, its spikes pointing to -x.
    EXPECT_NEAR(f.hazards[1].min.x, -5.1f, 1e-5f);
    // A quarter turn takes (x, y) to (-y, x). The tip at height 1.1 lands at x -4 - 1.1 = -5.1,
    // and the half width of 1.5 becomes y 6 - 1.5 = 4.5 to 6 + 1.5 = 7.5.
    EXPECT_NEAR(f.hazards[1].max.x, -4.0f, 1e-5f);
    EXPECT_NEAR(f.hazards[1].min.y, 4.5f, 1e-5f);
    EXPECT_NEAR(f.hazards[1].max.y, 7.5f, 1e-5f);
    EXPECT_EQ(f.hazards[2].name, "Rock");
    // The rock's entry gives no scale or rotation, so the template's radius holds: 15 + 0.5 =
    // 15.5.
    EXPECT_NEAR(f.hazards[2].max.y, 15.5f, 1e-5f);

    // The catalogue has two levels, so 3 is past its end, and this tree has no scene for slice.
    // Both must throw instead of giving empty facts.
    EXPECT_THROW(LevelFacts::Load(root.path(), "draw", 3), std::runtime_error);
    EXPECT_THROW(LevelCatalogue(root.path(), "slice"), std::runtime_error);
}

// The shipped catalogues: every level's facts load, with a head and the hazards its file places.
TEST(LevelCheckFacts, EveryShippedLevelLoads) {
    for (const std::string edition : {"draw", "slice"}) {
        const auto catalogue = LevelCatalogue(HEADWAY_ASSETS_DIR, edition);
        ASSERT_FALSE(catalogue.empty());
        for (int level = 1; level <= static_cast<int>(catalogue.size()); ++level) {
            SCOPED_TRACE(edition + " " + std::to_string(level));
            const LevelFacts f = LevelFacts::Load(HEADWAY_ASSETS_DIR, edition, level);
            EXPECT_GE(f.heads.size(), 1u);
            EXPECT_GT(f.inkLength, 0.0f);
            // A box with no width or with its corners swapped fails here. A level without hazards
            // passes, as the loop has nothing to check.
            for (const auto& h : f.hazards) EXPECT_LT(h.min.x, h.max.x);
        }
    }
}
