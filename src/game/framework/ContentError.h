#pragma once
#include <stdexcept>
#include <string>

namespace Velmo::Tech {

// A level or template whose data does not fit what the game builds from it
// (a kind without a template, a marker index past the markers there are).
// Level building stops at the first one and keeps what it has placed.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Velmo::Tech
