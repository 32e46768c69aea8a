#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ropes/RopeHook.h"

namespace engine {
class Rigidbody;
class Spline;
class TubeGenerator;
struct SplinePoint;
}  // namespace engine

// A rope hanging from this hook to a target (the level's head, or a marked
// point on another prop): a chain of nodes one unit apart, each hinged to the
// next, the first pinned at the hook and the last hinged to the target, drawn
// as a tube along a spline through the nodes that follows them every frame.
// A slice cuts it: the nodes past the cut go, the target drops free and the
// stub keeps hanging from the hook.
//
// The hook's object carries the Spline and the TubeGenerator that draw the
// rope, and may carry an EdgeCollider that the hook keeps along the rope every
// frame, so that a swipe across the rope meets this object.
class HingeRopeHook : public RopeHook {
public:
    // The chain stops this close to its target.
    static constexpr float TARGET_REACH = 2.0f;
    static constexpr float NODE_SPACING = 1.0f;
    static constexpr float POINT_SIZE = 0.5f;
    // The longest rope, in nodes (one unit each): several screens of rope.
    // A target further away (a level placing the head or the hook far off the
    // playfield) is a ContentError, before anything is built: every node is a
    // body, a collider and a hinge, and ten thousand of them stall the game.
    static constexpr int MAX_NODES = 100;

    engine::TemplateRef m_Node;

    // Builds the chain from the hook down to `target`, under a new
    // "NodeParent" placed under `parent`, then the spline along it. A target
    // more than MAX_NODES nodes away is a ContentError.
    void BuildRope(engine::GameObject* target, engine::GameObject* parent) override;
    // The same, down to the `markerIndex`-th RopeAttachTarget of
    // `parentObject` and its descendants, in hierarchy order. A marker index
    // outside the markers found is a ContentError, before anything is built.
    void SearchForTargetAndBuildRope(engine::GameObject* parentObject, engine::GameObject* parent,
                                     int markerIndex) override;
    // Cuts the rope at the point of the drawn rope nearest to `point`
    // (world): the nodes past it go (at least the last one, so the first cut
    // always frees the target), with the slice sound, the rope-slice effect
    // at `point` and a medium haptic. A rope with no node left stays as it is.
    void BreakRope(const glm::vec3& point);

    void Update() override;

    engine::GameObject* target() const { return m_Target.get(); }
    engine::GameObject* nodeParent() const { return m_NodeParent.get(); }
    const std::vector<engine::ObjectRef>& nodes() const { return m_Nodes; }
    bool isBroken() const { return m_IsBroken; }
    engine::Spline* ropeSpline() const;
    engine::TubeGenerator* ropeTube() const;

    template <class F>
    static void Reflect(F& f) {
        f("m_Node", &HingeRopeHook::m_Node);
    }

private:
    void BuildChain(engine::GameObject* parent);
    void BuildSpline();
    // The rope as drawn: the nodes, then the target while the rope is whole.
    std::vector<glm::vec3> RopePoints() const;
    void FollowWithCollider(const std::vector<glm::vec3>& points);
    engine::Rigidbody* TargetBody() const;
    static engine::SplinePoint RopePoint(const glm::vec3& position, const glm::vec3& normal);

    engine::ObjectRef m_Target;
    engine::ObjectRef m_NodeParent;
    std::vector<engine::ObjectRef> m_Nodes;
    engine::Ref<engine::Spline> m_RopeSpline;
    bool m_IsBroken = false;
    engine::Ref<engine::TubeGenerator> m_RopeTube;
};
