/*
 * Checks how a signal calls its listeners and how a Subscription controls the life of each
 * connection. Most tests connect small recording functions, emit numbers and compare the resulting
 * list of calls, which shows both who ran and in what order. The harder cases change the signal
 * from inside a listener: disconnecting, connecting, emitting again or destroying it. Failures in
 * listeners and log sinks are followed through the captured log. A subscription has to be held for
 * as long as its listener should be called, since dropping it disconnects.
 */
#include "engine/core/Signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/core/Log.h"

using engine::Signal;
using engine::Subscription;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// The capture writes into log, so log is declared first and outlives it.
struct SignalTest : ::testing::Test {
    std::vector<LogLine> log;
    LogCapture capture{log};
    std::vector<std::string> calls;
    // Makes a listener that notes its name and the value: Record("b") emitted with 1 adds "b1". It
    // holds the fixture's address but its own copy of the name.
    auto Record(std::string name) {
        return [this, name](int value) { calls.push_back(name + std::to_string(value)); };
    }
};
}  // namespace

// Connected as b, a, c so that neither sorting by name nor reversing could pass for connection
// order.
TEST_F(SignalTest, ListenersRunInTheOrderTheyConnected) {
    Signal<int> signal("numbers");
    Subscription b = signal.Connect(Record("b"));
    Subscription a = signal.Connect(Record("a"));
    Subscription c = signal.Connect(Record("c"));
    EXPECT_EQ(signal.size(), 3u);
    signal.Emit(1);
    a.Reset();
    signal.Emit(2);
    EXPECT_THAT(calls, ElementsAre("b1", "a1", "c1", "b2", "c2"));
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(b.connected());
    EXPECT_EQ(signal.size(), 2u);
}

TEST_F(SignalTest, AThrowingListenerIsLoggedWithTheSignalsNameAndTheOthersStillRun) {
    Signal<int> signal("ink meter");
    Subscription first = signal.Connect(Record("first"));
    Subscription broken = signal.Connect([](int) { throw std::runtime_error("out of ink"); });
    // An int is no std::exception and carries no text, so only the signal's name can be expected
    // in its log line.
    Subscription odd = signal.Connect([](int) { throw 42; });
    Subscription last = signal.Connect(Record("last"));
    signal.Emit(3);
    EXPECT_THAT(calls, ElementsAre("first3", "last3"));
    const auto errors = MessagesAt(log, engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("ink meter"));
    EXPECT_THAT(errors[0], HasSubstr("out of ink"));
    EXPECT_THAT(errors[1], HasSubstr("ink meter"));
}

TEST_F(SignalTest, ConnectingAndDisconnectingDuringAnEmission) {
    Signal<int> signal("busy");
    // Declared ahead of the listener that captures them by reference; victim and late are still
    // empty when it is connected.
    Subscription self, victim, late;
    Subscription first = signal.Connect(Record("first"));
    self = signal.Connect([&](int v) {
        calls.push_back("self" + std::to_string(v));
        self.Reset();    // its own call goes on
        victim.Reset();  // a later one taken out now is not called
        late = signal.Connect(Record("late"));  // waits for the next emission
    });
    victim = signal.Connect(Record("victim"));
    Subscription last = signal.Connect(Record("last"));
    // First emission: first, self, then last, with victim taken out and late not yet due. In the
    // second, self is gone and late runs at the end, where it was connected.
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_THAT(calls, ElementsAre("first1", "self1", "last1", "first2", "last2", "late2"));
}

TEST_F(SignalTest, AListenerMayEmitItsOwnSignalAgain) {
    Signal<int> signal("echo");
    Subscription echo = signal.Connect([&](int v) {
        calls.push_back("echo" + std::to_string(v));
        // The inner emission runs through the whole list before the outer one goes on, hence
        // after0 before after1. The test on v ends the recursion at 0.
        if (v > 0) signal.Emit(v - 1);
    });
    Subscription after = signal.Connect(Record("after"));
    signal.Emit(1);
    EXPECT_THAT(calls, ElementsAre("echo1", "echo0", "after0", "after1"));
}

TEST_F(SignalTest, ASignalDestroyedByItsOwnListenerFinishesTheEmissionSafely) {
    auto signal = std::make_unique<Signal<int>>("doomed");
    std::string name;
    Subscription before = signal->Connect(Record("before"));
    Subscription destroyer = signal->Connect([&](int v) {
        calls.push_back("destroyer" + std::to_string(v));
        // Copied before the reset, since signal is null from the next line on.
        name = signal->name();
        signal.reset();
        // Still uses the lambda's captures after the signal is gone, so the emission must keep the
        // running function alive until it returns.
        calls.push_back("still running");
    });
    Subscription after = signal->Connect(Record("after"));
    signal->Emit(5);
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(name, "doomed");
    // Destroying the signal takes every listener out: the ones after it are not called.
    EXPECT_THAT(calls, ElementsAre("before5", "destroyer5", "still running"));
    EXPECT_FALSE(before.connected());
    EXPECT_FALSE(after.connected());
    // Resetting after the signal's death must do nothing, as there is no list left to remove from.
    after.Reset();
    EXPECT_TRUE(MessagesAt(log, engine::LogLevel::Error).empty());
}

TEST_F(SignalTest, ASubscriptionMayOutliveItsSignal) {
    // Lives outside the block, so it is still there when the signal is destroyed.
    Subscription kept;
    {
        Signal<int> signal("short-lived");
        kept = signal.Connect(Record("kept"));
        signal.Emit(1);
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    EXPECT_FALSE(static_cast<bool>(kept));
    kept.Reset();  // nothing to take out, and no harm
    kept.Reset();
    EXPECT_THAT(calls, ElementsAre("kept1"));
}  // and its destructor does nothing either

TEST_F(SignalTest, ASubscriptionIsMovedNotCopied) {
    static_assert(!std::is_copy_constructible_v<Subscription>);
    static_assert(!std::is_copy_assignable_v<Subscription>);
    Signal<int> signal("moved");
    Subscription first = signal.Connect(Record("first"));
    Subscription moved = std::move(first);
    EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): moved-from is empty by design
    EXPECT_TRUE(moved.connected());
    signal.Emit(1);
    // Assigning over a live subscription drops the listener it held.
    moved = signal.Connect(Record("second"));
    signal.Emit(2);
    EXPECT_EQ(signal.size(), 1u);
    {
        // Never reset by hand: leaving the block disconnects it, so scoped3 is recorded but no
        // scoped4.
        Subscription scoped = signal.Connect(Record("scoped"));
        signal.Emit(3);
    }
    signal.Emit(4);
    EXPECT_THAT(calls, ElementsAre("first1", "second2", "second3", "scoped3", "second4"));
}

TEST_F(SignalTest, EmptyFunctionsConnectNothingAndDisconnectAllEmptiesTheList) {
    Signal<int> signal("list");
    // A null function yields an unconnected subscription and adds no entry that Emit would later
    // try to call.
    Subscription none = signal.Connect(nullptr);
    EXPECT_FALSE(none.connected());
    EXPECT_TRUE(signal.empty());
    Subscription a = signal.Connect(Record("a"));
    Subscription b = signal.Connect(Record("b"));
    signal.DisconnectAll();
    signal.Emit(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(a.connected());
    EXPECT_FALSE(b.connected());
}

TEST_F(SignalTest, ALogSinkThatThrowsIsReportedOnceAndTheOtherSinksStillHearEveryLine) {
    std::vector<std::string> heard;
    // Added before the listening sink, so it throws on each line before that one hears it.
    Subscription broken = engine::Log::AddSink([](engine::LogLevel, const std::string&) {
        throw std::runtime_error("sink is full");
    });
    Subscription listening = engine::Log::AddSink([&](engine::LogLevel, const std::string& m) { heard.push_back(m); });
    engine::Log::Info("one line");
    // The failure is itself a log line, written as it happens (so before the
    // line reaches the later sinks); the failing sink fails on it too, and
    // that second failure goes no further than the console.
    ASSERT_EQ(heard.size(), 2u);
    // The report comes first: "one line" reaches the broken sink, its failure is logged and heard,
    // and only then does "one line" itself arrive here.
    EXPECT_THAT(heard[0], HasSubstr("log sink"));
    EXPECT_THAT(heard[0], HasSubstr("sink is full"));
    EXPECT_EQ(heard[1], "one line");
    // The fixture's own capture confirms the count: the second failure, on the report itself, adds
    // no further error line.
    EXPECT_EQ(MessagesAt(log, engine::LogLevel::Error).size(), 1u);
}
