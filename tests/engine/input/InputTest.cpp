// Finger and pointer input: events pushed between frames are applied in
// order before Update, finger-down and finger-up fire for every finger, and
// listeners may come and go inside their own callbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Fingers.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::Finger;
using engine::Fingers;
using engine::InputEvent;

std::string Describe(const char* what, const Finger& f) {
    return std::string(what) + std::to_string(f.index) + "@" + std::to_string(static_cast<int>(f.screenPosition.x)) +
           "," + std::to_string(static_cast<int>(f.screenPosition.y)) + " from " +
           std::to_string(static_cast<int>(f.startScreenPosition.x));
}

// Writes its Update and FixedUpdate into a shared log, with the pointer as seen then.
class FrameProbe : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<glm::vec2> fixedPointer;
    void FixedUpdate() override { fixedPointer.push_back(engine::Input::pointerPosition()); }
    void Update() override { log->push_back("update"); }
};

class InputFrame : public ::testing::Test {
protected:
    void SetUp() override {
        rt.AddSystem(&input);
        probe = rt.CreateObject("Probe")->AddComponent<FrameProbe>();
        probe->log = &log;
    }
    void TearDown() override {
        listening.clear();
        EXPECT_EQ(Fingers::listenerCount(), 0u);
    }
    void ListenToAll() {
        listening.push_back(Fingers::AddFingerDown([this](const Finger& f) { log.push_back(Describe("down", f)); }));
        listening.push_back(Fingers::AddFingerUp([this](const Finger& f) { log.push_back(Describe("up", f)); }));
    }
    void Push(InputEvent::Type type, int finger, glm::vec2 at) { input.Push({type, finger, at, false}); }
    std::vector<int> ActiveIndices() {
        std::vector<int> out;
        for (const Finger& f : Fingers::Active()) out.push_back(f.index);
        return out;
    }

    engine::InputSystem input;
    engine::Runtime rt;
    FrameProbe* probe = nullptr;
    std::vector<std::string> log;
    std::vector<engine::Subscription> listening;
};

TEST_F(InputFrame, EventsPushedBetweenFramesArriveInOrderBeforeUpdate) {
    ListenToAll();
    rt.Frame(0.02f);
    log.clear();

    Push(InputEvent::Type::Down, 0, {10, 20});
    Push(InputEvent::Type::Down, 1, {30, 40});
    Push(InputEvent::Type::Move, 1, {35, 45});
    Push(InputEvent::Type::Up, 0, {15, 25});
    Push(InputEvent::Type::Up, 1, {36, 46});
    EXPECT_THAT(log, IsEmpty());  // nothing before the frame applies them
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("down0@10,20 from 10", "down1@30,40 from 30", "up0@15,25 from 10",
                                 "up1@36,46 from 30", "update"));
}

TEST_F(InputFrame, EventsPushedInsideACallbackWaitForTheNextFrame) {
    ListenToAll();
    listening.push_back(Fingers::AddFingerDown([this](const Finger& f) {
        if (f.index == 2) Push(InputEvent::Type::Up, 2, {7, 7});
    }));
    Push(InputEvent::Type::Down, 2, {5, 5});
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("down2@5,5 from 5", "update"));
    log.clear();
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("up2@7,7 from 5", "update"));
}

TEST_F(InputFrame, SeveralFingersGoDownAndUpIndependently) {
    ListenToAll();
    Push(InputEvent::Type::Down, 0, {1, 1});
    Push(InputEvent::Type::Down, 1, {2, 2});
    Push(InputEvent::Type::Down, 2, {3, 3});
    rt.Frame(0.02f);
    EXPECT_THAT(ActiveIndices(), ElementsAre(0, 1, 2));
    EXPECT_TRUE(engine::Input::IsPointerDown());
    EXPECT_TRUE(engine::Input::WasPointerPressed());

    log.clear();
    Push(InputEvent::Type::Down, 2, {9, 9});  // repeated down: a move, no second event
    Push(InputEvent::Type::Up, 1, {4, 4});
    Push(InputEvent::Type::Up, 5, {4, 4});  // never went down: ignored
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("up1@4,4 from 2", "update"));
    EXPECT_THAT(ActiveIndices(), ElementsAre(0, 2));
    EXPECT_TRUE(engine::Input::IsPointerDown());
    EXPECT_FALSE(engine::Input::WasPointerPressed());

    log.clear();
    Push(InputEvent::Type::Up, 0, {6, 6});
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("up0@6,6 from 1", "update"));
    EXPECT_FALSE(engine::Input::IsPointerDown());
    EXPECT_TRUE(engine::Input::WasPointerReleased());
    ASSERT_THAT(ActiveIndices(), ElementsAre(2));
    EXPECT_EQ(Fingers::Active()[0].screenPosition, glm::vec2(9, 9));
    EXPECT_EQ(Fingers::Active()[0].startScreenPosition, glm::vec2(3, 3));
}

TEST_F(InputFrame, ListenersMayUnsubscribeAndSubscribeInsideACallback) {
    std::vector<std::string> calls;
    engine::Subscription self, victim;
    listening.push_back(Fingers::AddFingerDown([&](const Finger&) { calls.push_back("first"); }));
    self = Fingers::AddFingerDown([&](const Finger&) {
        calls.push_back("self");
        self.Reset();
        victim.Reset();  // a later listener removed now is not called
        listening.push_back(Fingers::AddFingerDown([&](const Finger&) { calls.push_back("late"); }));
    });
    victim = Fingers::AddFingerDown([&](const Finger&) { calls.push_back("victim"); });
    listening.push_back(Fingers::AddFingerDown([&](const Finger&) { calls.push_back("last"); }));

    Push(InputEvent::Type::Down, 0, {0, 0});
    Push(InputEvent::Type::Down, 1, {0, 0});
    rt.Frame(0.02f);
    // Second finger: "self" has gone, "late" (added during the first) is there.
    EXPECT_THAT(calls, ElementsAre("first", "self", "last", "first", "last", "late"));
}

TEST_F(InputFrame, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> errors;
    engine::Subscription sink = engine::Log::AddSink([&](engine::LogLevel l, const std::string& m) {
        if (l == engine::LogLevel::Error) errors.push_back(m);
    });
    engine::Log::SetConsoleEnabled(false);
    int after = 0;
    listening.push_back(Fingers::AddFingerUp([](const Finger&) { throw std::runtime_error("broken"); }));
    listening.push_back(Fingers::AddFingerUp([&](const Finger&) { ++after; }));
    Push(InputEvent::Type::Down, 0, {0, 0});
    Push(InputEvent::Type::Up, 0, {0, 0});
    rt.Frame(0.02f);
    engine::Log::SetConsoleEnabled(true);
    sink.Reset();
    EXPECT_EQ(after, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("broken"));
}

TEST_F(InputFrame, PointerFollowsFingerZeroAsSoonAsItsEventIsPushed) {
    rt.Frame(0.02f);
    probe->fixedPointer.clear();
    Push(InputEvent::Type::Down, 0, {100, 200});
    EXPECT_EQ(engine::Input::pointerPosition(), glm::vec2(100, 200));
    Push(InputEvent::Type::Down, 1, {300, 400});  // another finger leaves the pointer alone
    EXPECT_EQ(engine::Input::pointerPosition(), glm::vec2(100, 200));
    // Each finger's own position is current as soon as its event is pushed, too.
    EXPECT_EQ(engine::Input::fingerPosition(0), glm::vec2(100, 200));
    EXPECT_EQ(engine::Input::fingerPosition(1), glm::vec2(300, 400));
    EXPECT_EQ(engine::Input::fingerPosition(2), glm::vec2(0.0f)) << "a finger never seen";
    Push(InputEvent::Type::Move, 1, {310, 410});
    EXPECT_EQ(engine::Input::fingerPosition(1), glm::vec2(310, 410));
    EXPECT_EQ(engine::Input::pointerPosition(), glm::vec2(100, 200));
    EXPECT_FALSE(engine::Input::IsPointerDown());  // the press itself counts from the frame on
    rt.Frame(0.02f);
    ASSERT_EQ(probe->fixedPointer.size(), 1u);
    EXPECT_EQ(probe->fixedPointer[0], glm::vec2(100, 200));
    EXPECT_TRUE(engine::Input::IsPointerDown());

    // A hovering mouse moves the pointer too.
    input.Push({InputEvent::Type::Up, 0, {120, 220}, true});
    input.Push({InputEvent::Type::Move, 0, {130, 230}, true});
    rt.Frame(0.02f);
    EXPECT_EQ(engine::Input::pointerPosition(), glm::vec2(130, 230));
    EXPECT_EQ(probe->fixedPointer.back(), glm::vec2(130, 230));
}

TEST_F(InputFrame, AxesComeFromTheWindowClampedAndAreZeroOtherwise) {
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
    input.SetAxis("Horizontal", -1.0f);
    input.SetAxis("Vertical", 3.0f);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(engine::Input::GetAxis("Jump"), 0.0f);
    input.SetAxis("Horizontal", 0.0f);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
}

// A press belongs to the scene it began in: a finger that went down before a
// scene load is not reported coming up after it (a double tap on a button
// that reloads the level does nothing in the new level), while a finger
// pressed after the load is reported as ever.
TEST_F(InputFrame, AFingerPressedBeforeASceneLoadIsNotReportedLiftingAfterIt) {
    rt.SetBuildList({"level"});
    rt.SetSceneFactory([](engine::Runtime&, int) {});
    ListenToAll();
    // Finger 5's lift asks for a load, as a button's click does.
    listening.push_back(Fingers::AddFingerUp([this](const Finger& f) {
        if (f.index == 5) rt.LoadScene(0);
    }));
    Push(InputEvent::Type::Down, 0, {10, 10});
    Push(InputEvent::Type::Down, 5, {50, 50});
    rt.Frame(0.02f);
    Push(InputEvent::Type::Up, 5, {50, 50});
    Push(InputEvent::Type::Down, 1, {20, 20});  // the second tap of a double tap, in the same frame
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("down0@10,10 from 10", "down5@50,50 from 50", "update", "up5@50,50 from 50",
                                 "down1@20,20 from 20", "update"));
    log.clear();
    // The load comes first in the next frame; the old scene's presses are still down...
    Push(InputEvent::Type::Up, 1, {21, 21});
    Push(InputEvent::Type::Down, 2, {30, 30});
    Push(InputEvent::Type::Up, 2, {31, 31});
    rt.Frame(0.02f);
    // ...and come up unheard, while a press made in the new scene is heard.
    EXPECT_THAT(log, ElementsAre("down2@30,30 from 30", "up2@31,31 from 30"));
    EXPECT_EQ(ActiveIndices(), std::vector<int>{0});
    Push(InputEvent::Type::Up, 0, {11, 11});
    rt.Frame(0.02f);
    EXPECT_THAT(log, ElementsAre("down2@30,30 from 30", "up2@31,31 from 30"));
    EXPECT_THAT(ActiveIndices(), IsEmpty());
}

// A press that an interface element claims is still reported, marked as
// claimed, until the finger lifts; the next press of that finger is not.
TEST_F(InputFrame, AClaimedPressIsReportedAsClaimedUntilItLifts) {
    std::vector<std::pair<int, bool>> ups;
    listening.push_back(Fingers::AddFingerDown([](const Finger& f) {
        if (f.index == 3) Fingers::Claim(f.index);
    }));
    listening.push_back(Fingers::AddFingerUp([&](const Finger& f) { ups.emplace_back(f.index, f.claimed); }));
    Push(InputEvent::Type::Down, 3, {1, 1});
    Push(InputEvent::Type::Down, 4, {2, 2});
    rt.Frame(0.02f);
    for (const Finger& f : Fingers::Active()) EXPECT_EQ(f.claimed, f.index == 3) << f.index;
    Fingers::Claim(9);  // not down: nothing to claim
    Push(InputEvent::Type::Up, 3, {1, 1});
    Push(InputEvent::Type::Up, 4, {2, 2});
    rt.Frame(0.02f);
    listening.clear();
    Push(InputEvent::Type::Down, 3, {1, 1});
    listening.push_back(Fingers::AddFingerUp([&](const Finger& f) { ups.emplace_back(f.index, f.claimed); }));
    rt.Frame(0.02f);
    Push(InputEvent::Type::Up, 3, {1, 1});
    rt.Frame(0.02f);
    EXPECT_EQ(ups, (std::vector<std::pair<int, bool>>{{3, true}, {4, false}, {3, false}}));
}

TEST(InputHeadless, WithoutAnInputSystemThePointerIsIdleAndListenersWait) {
    ASSERT_EQ(engine::InputSystem::Current(), nullptr);
    EXPECT_EQ(engine::Input::pointerPosition(), glm::vec2(0.0f));
    EXPECT_EQ(engine::Input::fingerPosition(1), glm::vec2(0.0f));
    EXPECT_FALSE(engine::Input::IsPointerDown());
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 0.0f);
    EXPECT_THAT(Fingers::Active(), IsEmpty());

    // A subscription made before the system exists hears its events.
    int downs = 0;
    engine::Subscription down = Fingers::AddFingerDown([&](const Finger&) { ++downs; });
    {
        engine::InputSystem input;
        engine::Runtime rt;
        rt.AddSystem(&input);
        input.Push({InputEvent::Type::Down, 0, {1, 1}, false});
        rt.Frame(0.02f);
    }
    down.Reset();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(engine::InputSystem::Current(), nullptr);
}

}  // namespace
