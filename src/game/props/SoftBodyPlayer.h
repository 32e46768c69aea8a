#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Spline;
class TubeGenerator;
}  // namespace engine

// Keeps a chain's spline (and so its tube) on the chain's moving nodes: the
// direct children of its object, in child order.
class SoftBodyPlayer : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;
    size_t nodeCount() const { return m_Nodes.size(); }

private:
    engine::Ref<engine::Spline> m_Spline;
    engine::Ref<engine::TubeGenerator> m_Tube;
    std::vector<engine::ObjectRef> m_Nodes;
};
