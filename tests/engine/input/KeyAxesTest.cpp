// The "Horizontal" and "Vertical" axes from the arrow keys, W A S D and a
// game controller's left stick, as the window (or an input script) reports them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyAxes.h"

namespace {

using engine::InputEvent;
using engine::Key;

// One row of the table: the keys held together and the raw stick position go in, and the last two
// fields are the axis values expected out. Right and up are positive, so a held A gives horizontal
// -1 and a held S gives vertical -1.
struct AxesCase {
    const char* name;
    std::vector<Key> held;
    glm::vec2 stick;
    float horizontal, vertical;
};

class KeyAxesTable : public ::testing::TestWithParam<AxesCase> {};

TEST_P(KeyAxesTable, KeysAndStickGiveTheAxes) {
    const AxesCase& c = GetParam();
    engine::KeyAxes axes;
    for (Key k : c.held) axes.SetKey(k, true);
    axes.SetStick(c.stick);
    EXPECT_FLOAT_EQ(axes.horizontal(), c.horizontal);
    EXPECT_FLOAT_EQ(axes.vertical(), c.vertical);
}

// Right with the stick at 0.6 would add up to 1.6 and is held to 1. Right and D together still
// count as one push of 1, while Left against D gives 0. A stick at (0.1, -0.14) reads as rest, yet
// (0.5, -0.25) passes through unscaled, so the dead zone cuts small values without stretching the
// larger ones.
INSTANTIATE_TEST_SUITE_P(
    , KeyAxesTable,
    ::testing::Values(AxesCase{"Rest", {}, {0, 0}, 0, 0}, AxesCase{"Right", {Key::Right}, {0, 0}, 1, 0},
                      AxesCase{"A", {Key::A}, {0, 0}, -1, 0}, AxesCase{"Up", {Key::Up}, {0, 0}, 0, 1},
                      AxesCase{"S", {Key::S}, {0, 0}, 0, -1},
                      AxesCase{"ArrowAndLetterOfOneSideCountOnce", {Key::Right, Key::D}, {0, 0}, 1, 0},
                      AxesCase{"OppositeKeysCancel", {Key::Left, Key::D, Key::W, Key::Down}, {0, 0}, 0, 0},
                      AxesCase{"Diagonal", {Key::Left, Key::Up}, {0, 0}, -1, 1},
                      AxesCase{"StickAlone", {}, {0.5f, -0.25f}, 0.5f, -0.25f},
                      AxesCase{"StickInsideItsDeadZoneIsAtRest", {}, {0.1f, -0.14f}, 0, 0},
                      AxesCase{"KeyAndStickHeldToOne", {Key::Right}, {0.6f, 0}, 1, 0},
                      AxesCase{"StickBeyondItsRangeHeldToOne", {}, {-3.0f, 2.0f}, -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyAxes, KeysGoByNameInAnyCaseAndOnlyTheAxisKeys) {
    EXPECT_EQ(engine::KeyFromName("Left"), Key::Left);
    EXPECT_EQ(engine::KeyFromName("down"), Key::Down);
    EXPECT_EQ(engine::KeyFromName("d"), Key::D);
    EXPECT_EQ(engine::KeyFromName("W"), Key::W);
    // An unknown name and an empty one both give a result that tests false, which is how a caller
    // tells them from a real key.
    EXPECT_FALSE(engine::KeyFromName("Space"));
    EXPECT_FALSE(engine::KeyFromName(""));
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::A, Key::D, Key::W, Key::S})
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(k)), k);
}

InputEvent KeyEvent(Key key, bool held) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.held = held;
    return e;
}

// GetAxis is read right after Push with no frame in between, so the axes have to change at the
// push itself. The later Frame shows that a held key survives it.
TEST(KeyAxes, KeyAndStickEventsMoveTheInputAxesAsSoonAsTheyArePushed) {
    // The system outlives the runtime it is added to.
    engine::InputSystem input;
    engine::Runtime rt;
    rt.AddSystem(&input);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
    input.Push(KeyEvent(Key::Right, true));
    input.Push(KeyEvent(Key::W, true));
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    rt.Frame(0.02f);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);  // held across frames
    // Only Right is let go, so W keeps the vertical axis at 1 through the rest of the test.
    input.Push(KeyEvent(Key::Right, false));
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
    InputEvent stick;
    stick.type = InputEvent::Type::Stick;
    stick.stick = {-0.5f, 0.0f};
    input.Push(stick);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    // No finger came of it.
    rt.Frame(0.02f);
    // A frame has run since the stick event, so a pointer made from it by mistake would show up
    // here.
    EXPECT_FALSE(engine::Input::IsPointerDown());
    EXPECT_TRUE(input.fingers().empty());
}

}  // namespace
