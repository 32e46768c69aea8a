#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Switches groups of scene objects on or off, for interface actions set up
// in scene data.
class EnableDisableBatch : public engine::Component {
public:
    // Activates every object of the list, in order; destroyed ones are skipped.
    void enableBatch(const std::vector<engine::ObjectRef>& objects);
    // Deactivates every object of the list, in order; destroyed ones are skipped.
    void disableBatch(const std::vector<engine::ObjectRef>& objects);

    template <class F>
    static void Reflect(F&) {}
};
