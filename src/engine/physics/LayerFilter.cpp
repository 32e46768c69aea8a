#include "engine/physics/LayerFilter.h"

#include <box2d/b2_fixture.h>

namespace engine {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const int la = a->GetFilterData().categoryBits & 31;
    const int lb = b->GetFilterData().categoryBits & 31;
    return ((ignore_[la] >> lb) & 1u) == 0;
}

}  // namespace engine
