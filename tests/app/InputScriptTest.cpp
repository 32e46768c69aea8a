/*
 * Checks how a JSON input script is turned into a flat list of timed actions, without running the
 * game. A stroke is expanded into a press, moves one time step apart and a release, while the
 * other events tested give one action each. The list is ordered by time, whatever the order in the
 * script. A bad script throws an error that carries the file name and points to the event or field
 * at fault.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/DataError.h"

using Kind = InputScript::Action::Kind;

// The last argument is the time step. A stroke of 0.4 s at 0.1 s per step gives four moves, and
// with the press and the release that makes six actions.
TEST(InputScript, AStrokeBecomesDownMovesAlongTheLineAndUp) {
    auto s = InputScript::Parse(R"([{"t": 1.0, "type": "stroke", "world": [[0, 0], [3, 0], [3, 1]], "duration": 0.4}])",
                                "s.json", 0.1);
    ASSERT_EQ(s.actions.size(), 6u);  // down, 4 moves, up
    EXPECT_EQ(s.actions.front().kind, Kind::Down);
    EXPECT_EQ(*s.actions.front().world, glm::vec2(0, 0));
    // Constant speed: a quarter of the 4-unit line per 0.1 s.
    EXPECT_NEAR(s.actions[1].t, 1.1, 1e-9);
    EXPECT_NEAR(s.actions[1].world->x, 1.0f, 1e-5);
    // After three steps of one unit each the pointer is exactly at the corner (3, 0). The fourth
    // step goes up the second segment to (3, 1), so speed is measured along the line and not per
    // segment.
    EXPECT_NEAR(s.actions[3].world->x, 3.0f, 1e-5);
    EXPECT_NEAR(s.actions[4].world->y, 1.0f, 1e-5);
    EXPECT_EQ(s.actions.back().kind, Kind::Up);
    EXPECT_NEAR(s.actions.back().t, 1.4, 1e-9);
}

// The click is written first but has the latest time, so it must come out last.
TEST(InputScript, EventsComeInTimeOrderWithTheirPositions) {
    auto s = InputScript::Parse(R"([
        {"t": 2.0, "type": "click", "button": "Next"},
        {"t": 0.5, "type": "down", "screen": [10, 20], "finger": 1},
        {"t": 0.7, "type": "up"}])",
                                "s.json", 1.0 / 60);
    ASSERT_EQ(s.actions.size(), 3u);
    EXPECT_EQ(s.actions[0].kind, Kind::Down);
    EXPECT_EQ(s.actions[0].finger, 1);
    EXPECT_EQ(*s.actions[0].screen, glm::vec2(10, 20));
    // An up event may leave out its position, and then both optionals stay empty. A down event may
    // not, as the bad scripts below show.
    EXPECT_FALSE(s.actions[1].world || s.actions[1].screen);
    EXPECT_EQ(s.actions[2].button, "Next");
}

// The bracketed number in a message is the event's place in the list, counted from zero, followed
// by the field, as in [0].duration.
TEST(InputScript, BadScriptsNameTheEventAndField) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"t": 1})", "a list of events"},
        {R"([{"type": "down", "world": [0, 0]}])", "[0].t"},
        {R"([{"t": 1, "type": "swipe"}])", "unknown event type \"swipe\""},
        {R"([{"t": 1, "type": "down"}])", "needs a position"},
        {R"([{"t": 1, "type": "down", "world": [0, 0], "screen": [0, 0]}])", "not both"},
        {R"([{"t": 1, "type": "stroke", "world": [[0, 0]], "duration": 1}])", "at least two points"},
        {R"([{"t": 1, "type": "stroke", "world": [[0, 0], [1, 1]], "duration": 0}])", "[0].duration"},
        {R"([{"t": 1, "type": "click"}])", "names its \"button\""},
        {R"([{"t": 1, "type": "up", "speed": 3}])", "[0].speed"},
        {R"([{"t": -1, "type": "up"}])", "times start at 0"},
        {R"([{"t": 1, "type": "key"}])", "names its \"key\""},
        {R"([{"t": 1, "type": "key", "key": "Space"}])", "unknown key \"Space\""},
        {R"([{"t": 1, "type": "key", "key": "Left", "held": 2}])", "[0].held"},
        {"[{", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            InputScript::Parse(c.json, "script.json", 0.1);
            // Reached only when Parse returns normally, so a script that is wrongly accepted fails
            // its case.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            // The error must carry the name that was passed to Parse, since the parser gets the
            // text and not the file.
            EXPECT_EQ(e.file(), "script.json");
        }
    }
}

// Key names are matched without regard to case: "Right" and "right" give the same key, and "w"
// gives W. The W event is listed second but comes first by time.
TEST(InputScript, KeyEventsHoldAndLetGoOfAxisKeysByName) {
    auto s = InputScript::Parse(R"([
        {"t": 1.0, "type": "key", "key": "Right"},
        {"t": 0.5, "type": "key", "key": "w", "held": true},
        {"t": 2.0, "type": "key", "key": "right", "held": false}])",
                                "s.json", 1.0 / 60);
    ASSERT_EQ(s.actions.size(), 3u);
    for (const auto& a : s.actions) EXPECT_EQ(a.kind, Kind::Key);
    EXPECT_EQ(s.actions[0].key, engine::Key::W);
    EXPECT_TRUE(s.actions[0].held);
    EXPECT_EQ(s.actions[1].key, engine::Key::Right);
    EXPECT_TRUE(s.actions[1].held);  // held unless told otherwise
    EXPECT_EQ(s.actions[2].key, engine::Key::Right);
    EXPECT_FALSE(s.actions[2].held);
}
