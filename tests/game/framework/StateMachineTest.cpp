/*
 * Drives a state machine component through registration, transitions, frame calls and a delayed
 * change. Init() passes the machine a Shared that points at the fixture's log, and the handlers
 * reach it as SO and write one line per call, so the log shows which handler ran and in what
 * order. InitStateBehaviour has to come before registering or changing states.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "framework/IStateBehaviour.h"

using Velmo::Tech::IStateBehaviour;
using Velmo::Tech::IStateHandler;

namespace {
struct Shared {
    // A pointer, so that copies of Shared still write to the one log the fixture owns.
    std::vector<std::string>* log = nullptr;
};

struct Handler : IStateHandler<Shared> {
    std::string name;
    explicit Handler(std::string n) : name(std::move(n)) {}
    void OnStateEnter() override { SO.log->push_back("enter " + name); }
    void OnStateExit() override { SO.log->push_back("exit " + name); }
    void OnUpdate() override { SO.log->push_back("update " + name); }
    void OnFixedUpdate() override { SO.log->push_back("fixed " + name); }
};

// The using-declarations make both calls public here, even if the base keeps them protected.
struct Machine : IStateBehaviour<Shared> {
    using IStateBehaviour::InitStateBehaviour;
    using IStateBehaviour::RegisterStateAndHandler;
};

struct StateMachineTest : ::testing::Test {
    GameWorld w;
    std::vector<std::string> log;
    Machine* m = nullptr;
    void SetUp() override { m = w.rt->CreateObject("M")->AddComponent<Machine>(); }
    void Init() {
        m->InitStateBehaviour(Shared{&log});
        m->RegisterStateAndHandler(1, std::make_shared<Handler>("one"));
        m->RegisterStateAndHandler(2, std::make_shared<Handler>("two"));
    }
};
}  // namespace

TEST_F(StateMachineTest, UseBeforeInitIsLoggedAndIgnored) {
    m->RegisterStateAndHandler(1, std::make_shared<Handler>("one"));
    m->ChangeState(1);
    EXPECT_EQ(m->CurrentState, -1);
    auto errors = w.Messages(engine::LogLevel::Error);
    // One message comes from the registration and one from the change; the state stays at -1, its
    // value before any change.
    EXPECT_EQ(errors, (std::vector<std::string>{"Call Init before using this", "Call Init before using this"}));
}

TEST_F(StateMachineTest, TransitionsRunExitThenEnter) {
    Init();
    m->ChangeState(1);
    EXPECT_EQ(m->PreviousState, -1);
    m->ChangeState(1);  // same state: nothing
    m->ChangeState(2);
    EXPECT_EQ(m->PreviousState, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter one", "exit one", "enter two"}));
}

TEST_F(StateMachineTest, AStateWithoutHandlerDoesNothingPerFrame) {
    Init();
    m->ChangeState(1);
    // State 7 was never registered. The change is still accepted, which leaves a current state
    // with a null handler.
    m->ChangeState(7);
    log.clear();
    w.rt->Frame(0.02f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(m->CurrentStateHandler, nullptr);
    EXPECT_EQ(m->CurrentState, 7);
}

TEST_F(StateMachineTest, FrameCallsReachTheCurrentHandlerAndTheLaterRegistrationWins) {
    Init();
    // Init() already registered "one" for state 1, so this second registration replaces it.
    m->RegisterStateAndHandler(1, std::make_shared<Handler>("newer"));
    m->ChangeState(1);
    log.clear();
    w.rt->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed newer", "update newer"}));
}

TEST_F(StateMachineTest, ChangeStateAfterWaitsItsTime) {
    Init();
    m->ChangeStateAfter(2, 0.5f);
    // 0.4 s falls short of the 0.5 s delay and the next 0.2 s brings the total to 0.6 s, so
    // neither check depends on a frame landing exactly on 0.5.
    w.Run(0.4);
    EXPECT_EQ(m->CurrentState, -1);
    w.Run(0.2);
    EXPECT_EQ(m->CurrentState, 2);
}
