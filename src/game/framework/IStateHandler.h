#pragma once

namespace Velmo::Tech {

// Serves one state of an IStateBehaviour; SO is the shared state object.
template <class T>
class IStateHandler {
public:
    virtual ~IStateHandler() = default;
    T SO{};
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnStateEnter() {}
    virtual void OnStateExit() {}
};

}  // namespace Velmo::Tech
