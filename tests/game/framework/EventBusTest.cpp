/*
 * Checks how a triggered event travels: TriggerEvent on the bus calls the subscribed listeners,
 * then hands the event's name to the delegate manager, which runs the entries listed under that
 * name. The fixture makes the bus at once but keeps the delegate manager's object inactive, so
 * that a test can fill in the entries before it activates the object. Other cases cover a bus
 * destroyed before its subscriptions, a listener that throws and a listener that raises a second
 * event. Outcomes are read from the listeners' own records, object states and captured log
 * messages.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "framework/EventDelegateManager.h"
#include "framework/EventManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// Listens to OnGameOver while enabled, as the game's components do.
struct GameOverListener : engine::Component {
    // The payloads in the order they were heard. The any_cast below throws std::bad_any_cast
    // unless the payload is exactly a bool, so a trigger meant for this listener must carry one.
    std::vector<bool> heard;
    engine::Subscription gameOver;
    // The callback holds a raw this, so the subscription has to be given up before the component
    // goes away; OnDisable does that.
    void OnEnable() override {
        gameOver = EventManager::StartListening(Events::OnGameOver,
                                             [this](const std::any& d) { heard.push_back(std::any_cast<bool>(d)); });
    }
    void OnDisable() override { EventManager::StopListening(Events::OnGameOver, gameOver); }
};

struct EventBusTest : ::testing::Test {
    GameWorld w;
    EventDelegateManager* delegates = nullptr;
    void SetUp() override {
        w.rt->CreateObject("Bus")->AddComponent<EventManager>();
        auto* go = w.rt->CreateObject("Delegates");
        // Inactive before the component is added: enabling it is what takes up the entries, so
        // that must wait until a test has set them.
        go->SetActive(false);
        delegates = go->AddComponent<EventDelegateManager>();
    }
};
}  // namespace

TEST_F(EventBusTest, ListenersRunInOrderThenTheNamedActions) {
    auto* target = w.rt->CreateObject("Panel");
    target->SetActive(false);
    // Entries are matched by the event's name as text. The OnGameStart entry is there to show that
    // other names stay quiet.
    delegates->events = {{"OnGameOver", EventDelegateAction::Log, {}, "first"},
                         {"OnGameStart", EventDelegateAction::Log, {}, "not this one"},
                         {"OnGameOver", EventDelegateAction::Activate, target, ""}};
    delegates->gameObject().SetActive(true);

    std::vector<std::string> order;
    auto a = EventManager::StartListening(Events::OnGameOver, [&](const std::any&) { order.push_back("a"); });
    auto b = EventManager::StartListening(Events::OnGameOver, [&](const std::any&) {
        order.push_back("b");
        EXPECT_FALSE(target->activeSelf()) << "named actions run after the listeners";
    });
    // The sink writes into the same list as the listeners, so calls and log lines end up in one
    // sequence.
    engine::Subscription sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& m) { order.push_back(m); });
    EventManager::TriggerEvent(Events::OnGameOver, true);
    // Dropped right after the trigger, so that nothing logged later can land in the list.
    sink.Reset();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "first"}));
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(EventBusTest, TriggerWithoutListenersOnlyForwardsByName) {
    delegates->events = {{"OnSliceableReached", EventDelegateAction::Log, {}, "forwarded"}};
    delegates->gameObject().SetActive(true);
    // The empty payload does no harm here, since nothing in this test casts it.
    EventManager::TriggerEvent(Events::OnSliceableReached, {});
    auto info = w.Messages(engine::LogLevel::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "forwarded"), 1);
}

TEST_F(EventBusTest, AComponentDisabledAndEnabledAgainHearsEachTriggerOnce) {
    delegates->gameObject().SetActive(true);
    auto* listener = w.rt->CreateObject("L")->AddComponent<GameOverListener>();
    listener->SetEnabled(false);
    EventManager::TriggerEvent(Events::OnGameOver, true);
    listener->SetEnabled(true);
    EventManager::TriggerEvent(Events::OnGameOver, false);
    // The trigger with true fell while the listener was disabled, so only the false is recorded.
    EXPECT_EQ(listener->heard, std::vector<bool>{false});
    // A count of 1 shows that the second enable left no extra subscription behind.
    EXPECT_EQ(EventManager::Instance()->ListenerCount(Events::OnGameOver), 1u);
}

TEST_F(EventBusTest, ReEnablingTheDelegateManagerAppendsItsEntriesAgain) {
    delegates->events = {{"OnGameOver", EventDelegateAction::Log, {}, "entry"}};
    delegates->gameObject().SetActive(true);
    delegates->SetEnabled(false);
    // Disabling does not take the entries back. The activation added one copy and this enable adds
    // a second, so a single trigger logs "entry" twice.
    delegates->SetEnabled(true);
    EventManager::TriggerEvent(Events::OnGameOver, true);
    auto info = w.Messages(engine::LogLevel::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "entry"), 2);
}

TEST_F(EventBusTest, StopListeningAfterTheBusIsGoneDoesNothing) {
    delegates->gameObject().SetActive(true);
    auto* listener = w.rt->CreateObject("L")->AddComponent<GameOverListener>();
    EventManager::TriggerEvent(Events::OnGameOver, true);
    // A new bus stands ready; the gone one must not be replaced by it on the way out.
    w.rt->DestroyImmediate(w.rt->Find("Bus"));
    auto* next = w.rt->CreateObject("Bus2")->AddComponent<EventManager>();
    // Destroying the object runs the listener's OnDisable, which calls StopListening with a
    // subscription made on the old bus.
    w.rt->DestroyImmediate(&listener->gameObject());
    EXPECT_EQ(next->ListenerCount(Events::OnGameOver), 0u);
    EXPECT_TRUE(w.Messages(engine::LogLevel::Error).empty());
    // The next use finds the new bus.
    EXPECT_EQ(EventManager::Instance(), next);
}

TEST_F(EventBusTest, MissingBusesAreErrors) {
    // No delegate manager: listeners still run, then an error is logged and raised.
    bool heard = false;
    auto hearing = EventManager::StartListening(Events::OnGameStart, [&](const std::any&) { heard = true; });
    // The fixture's delegate manager is still inactive, so the bus finds none when it comes to
    // forward the name.
    EXPECT_THROW(EventManager::TriggerEvent(Events::OnGameStart, true), std::runtime_error);
    EXPECT_TRUE(heard);
    auto errors = w.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("EventManger"), std::string::npos);

    w.rt->DestroyImmediate(w.rt->Find("Bus"));
    // With its bus destroyed, Instance() gives null and does not make a new one, while
    // StartListening throws.
    EXPECT_EQ(EventManager::Instance(), nullptr);
    EXPECT_THROW(auto never = EventManager::StartListening(Events::OnGameOver, [](const std::any&) {}),
                 std::runtime_error);
}

TEST_F(EventBusTest, AListenerMayRaiseAnotherEvent) {
    delegates->gameObject().SetActive(true);
    std::vector<std::string> seen;
    auto reached = EventManager::StartListening(Events::OnTargetReachedGoal, [&](const std::any&) {
        seen.push_back("reached");
        // Raised from inside the outer trigger, so the OnGameOver listener has finished before
        // this call returns. Each listener gets its own event's payload: empty for the outer
        // event, a bool for this one.
        EventManager::TriggerEvent(Events::OnGameOver, true);
    });
    auto over = EventManager::StartListening(Events::OnGameOver, [&](const std::any& d) {
        seen.push_back(std::any_cast<bool>(d) ? "won" : "lost");
    });
    EventManager::TriggerEvent(Events::OnTargetReachedGoal, {});
    EXPECT_EQ(seen, (std::vector<std::string>{"reached", "won"}));
}

TEST_F(EventBusTest, AThrowingListenerIsLoggedAndTheLaterListenersAndNamedActionsStillRun) {
    delegates->events = {{"OnGameOver", EventDelegateAction::Log, {}, "named action"}};
    delegates->gameObject().SetActive(true);
    std::vector<std::string> order;
    auto broken = EventManager::StartListening(Events::OnGameOver, [&](const std::any&) {
        order.push_back("broken");
        throw std::runtime_error("no result panel");
    });
    auto later = EventManager::StartListening(Events::OnGameOver, [&](const std::any&) { order.push_back("later"); });
    // The exception stays inside the bus: "broken" is recorded and throws, "later" still runs,
    // then the named action logs its line. The call itself does not throw.
    EventManager::TriggerEvent(Events::OnGameOver, false);
    EXPECT_EQ(order, (std::vector<std::string>{"broken", "later"}));
    const auto errors = w.Messages(engine::LogLevel::Error);
    // One throw gives one error line, and that line names both the event and the exception's text.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OnGameOver"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no result panel"), std::string::npos) << errors[0];
    auto info = w.Messages(engine::LogLevel::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "named action"), 1);
}

TEST_F(EventBusTest, ASubscriptionDroppedAfterTheBusIsGoneTouchesNothing) {
    delegates->gameObject().SetActive(true);
    int heard = 0;
    auto subscription = EventManager::StartListening(Events::OnGameStart, [&](const std::any&) { ++heard; });
    w.rt->DestroyImmediate(w.rt->Find("Bus"));
    w.rt->Frame(0.02);  // the old bus is freed
    auto* next = w.rt->CreateObject("Bus2")->AddComponent<EventManager>();
    EXPECT_FALSE(subscription.connected()) << "quiet with its bus";
    // The subscription belongs to the freed bus, so this must neither fail nor disturb the new
    // one.
    EventManager::StopListening(Events::OnGameStart, subscription);
    EventManager::TriggerEvent(Events::OnGameStart, true);
    // The new bus takes over no listeners from the old one, so the trigger just before this
    // reaches nobody.
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(next->ListenerCount(Events::OnGameStart), 0u);
}
