#pragma once

namespace Velmo::Tech {

// Base of the shared state objects of a state behaviour.
class IState {
public:
    virtual ~IState() = default;
};

}  // namespace Velmo::Tech
