#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"

namespace engine {
class Spline;
class TubeGenerator;
}  // namespace engine

// Keeps a chain's spline (and so its tube) on the chain's moving nodes: the
// direct children of its object, in child order (a ring's spline, one that
// has more points than nodes, goes round the nodes again). It follows them once a
// frame, after the frame's last physics step, so that the tube drawn shows
// the nodes where that step left them.
class SoftBodyPlayer : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    size_t nodeCount() const { return m_Nodes.size(); }

private:
    // Listens to the current physics world's steps, unless it already does.
    void Listen();
    // Puts the spline's points on the nodes and rebuilds the spline and its tube.
    void FollowNodes();

    engine::Ref<engine::Spline> m_Spline;
    engine::Ref<engine::TubeGenerator> m_Tube;
    std::vector<engine::ObjectRef> m_Nodes;
    engine::Subscription m_Stepped;  // to the current physics world's steps
};
