#pragma once
#include <cstdint>

namespace engine {

// Names one tween of the TweenSystem. Serials are unique in the process, so
// an id outlives its tween (and its system) safely: it then finds nothing.
struct TweenId {
    uint32_t slot = 0;
    uint64_t serial = 0;  // 0: no tween
    bool operator==(const TweenId&) const = default;
    explicit operator bool() const { return serial != 0; }
};

}  // namespace engine
