#pragma once
#include <box2d/b2_world_callbacks.h>

#include <cstdint>

namespace engine {

// The layer collision matrix, as Box2D's contact filter: a fixture's layer
// (0-31) is kept in its filter's category bits.
class LayerFilter : public b2ContactFilter {
public:
    LayerFilter() { Reset(); }
    void Reset() {
        for (uint32_t& row : ignore_) row = 0;
    }
    void SetIgnore(int a, int b, bool ignore) {
        const uint32_t ba = 1u << b, bb = 1u << a;
        ignore_[a] = ignore ? ignore_[a] | ba : ignore_[a] & ~ba;
        ignore_[b] = ignore ? ignore_[b] | bb : ignore_[b] & ~bb;
    }
    bool Ignored(int a, int b) const { return (ignore_[a] >> b) & 1u; }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    uint32_t ignore_[32];
};

}  // namespace engine
