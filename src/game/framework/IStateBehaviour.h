/*
 * Runs a state machine inside a component. InitStateBehaviour must come first, then
 * RegisterStateAndHandler fills the registry, and ChangeState picks the handler that receives the
 * frame calls. Before initialization, changes and registrations log an error and frame calls do
 * nothing.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/IStateHandler.h"

namespace Velmo::Tech {

// A component whose behaviour is split into numbered states, each served by a
// handler; frame calls go to the current state's handler.
template <class T>
class IStateBehaviour : public engine::Component {
public:
    std::string CurrentStateDebug;
    // -1 until the first change of state.
    int CurrentState = -1;
    int PreviousState = -1;
    T StateObject{};
    // Borrowed from the registry, which shares ownership of the handler.
    IStateHandler<T>* CurrentStateHandler = nullptr;
    std::map<int, std::shared_ptr<IStateHandler<T>>> StateToHandlerRegistry;
    bool IsInitialized = false;

    void ChangeState(int targetState) {
        if (!IsInitialized) {
            engine::Log::Error("Call Init before using this");
            return;
        }
        // Asking for the current state runs neither exit nor enter.
        if (targetState == CurrentState) return;
        // The old handler leaves while CurrentState still names its state; both numbers are
        // updated before the new handler enters.
        if (CurrentStateHandler) CurrentStateHandler->OnStateExit();
        PreviousState = CurrentState;
        CurrentState = targetState;
        auto it = StateToHandlerRegistry.find(targetState);
        // A state without a handler is still entered, and frame calls then do nothing.
        CurrentStateHandler = it != StateToHandlerRegistry.end() ? it->second.get() : nullptr;
        if (CurrentStateHandler) CurrentStateHandler->OnStateEnter();
    }

    void ChangeStateAfter(int targetState, float time) { StartCoroutine(ChangeStateAfterRoutine(targetState, time)); }

    void Update() override {
        if (IsInitialized && CurrentStateHandler) CurrentStateHandler->OnUpdate();
    }
    void FixedUpdate() override {
        if (IsInitialized && CurrentStateHandler) CurrentStateHandler->OnFixedUpdate();
    }
    void LateUpdate() override {
        if (IsInitialized && CurrentStateHandler) CurrentStateHandler->OnLateUpdate();
    }

protected:
    void InitStateBehaviour(T stateObject) {
        StateObject = stateObject;
        StateToHandlerRegistry.clear();
        // The registry is new: a handler taken from the old one no longer serves.
        CurrentStateHandler = nullptr;
        IsInitialized = true;
    }

    void RegisterStateAndHandler(int state, std::shared_ptr<IStateHandler<T>> stateHandler) {
        if (!IsInitialized) {
            engine::Log::Error("Call Init before using this");
            return;
        }
        // The handler gets its own copy of StateObject as it is now, so a later assignment to the
        // field does not reach it.
        if (stateHandler) stateHandler->SO = StateObject;
        StateToHandlerRegistry[state] = std::move(stateHandler);
    }

private:
    engine::Routine ChangeStateAfterRoutine(int targetState, float time) {
        co_await engine::WaitForSeconds{time};
        // The checks in ChangeState apply when the wait ends, against the state current by then.
        ChangeState(targetState);
    }
};

}  // namespace Velmo::Tech
