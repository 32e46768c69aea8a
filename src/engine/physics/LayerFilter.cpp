/*
 * Decides whether two fixtures may touch, first by their bodies' collision groups and then by the
 * layer matrix.
 */
#include "engine/physics/LayerFilter.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/Rigidbody.h"

namespace engine {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const auto* ra = reinterpret_cast<const Rigidbody*>(a->GetBody()->GetUserData().pointer);
    const auto* rb = reinterpret_cast<const Rigidbody*>(b->GetBody()->GetUserData().pointer);
    // Group 0 means no group, so two bodies that both have 0 go on to the layer test.
    if (ra && rb && ra->collisionGroup() != 0 && ra->collisionGroup() == rb->collisionGroup()) return false;
    // The bits hold a layer number, not a mask; & 31 keeps it inside the 32 rows.
    const int la = a->GetFilterData().categoryBits & 31;
    const int lb = b->GetFilterData().categoryBits & 31;
    return ((ignore_[la] >> lb) & 1u) == 0;
}

}  // namespace engine
