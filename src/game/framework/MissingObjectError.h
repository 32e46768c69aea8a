#pragma once
#include <stdexcept>
#include <string>

namespace Velmo::Tech {

// Raised where the game needs a scene object that the loaded scenes lack; the
// engine logs it and ends the hook or handler that needed it.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& what)
        : std::runtime_error("missing object: " + what) {}
};

template <class T>
T* Require(T* object, const char* what) {
    if (!object) throw MissingObjectError(what);
    return object;
}

}  // namespace Velmo::Tech
