/*
 * Builds, draws and cuts a rope made of hinged bodies. BuildRope checks the distance, lays the
 * chain and then runs the spline through it; the order matters because each step reads what the
 * one before stored in m_Target and m_Nodes. Every Update collects the current positions through
 * RopePoints and gives the same list to the spline and the edge collider. BreakRope shortens
 * m_Nodes from the target's end and sets m_IsBroken, which takes the target off that list, so the
 * next Update draws only the stub.
 */
#include "ropes/HingeRopeHook.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"
#include "framework/ContentError.h"
#include "levels/GameController.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"
#include "ropes/RopeAttachTarget.h"

namespace {
constexpr glm::vec3 BUILD_NORMAL{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 DRAW_NORMAL{0.0f, 0.0f, 1.0f};
// Edge points closer than this are one point to the collider.
constexpr float EDGE_POINT_MERGE = 1e-3f;
}  // namespace

engine::SplinePoint HingeRopeHook::RopePoint(const glm::vec3& position, const glm::vec3& normal) {
    engine::SplinePoint p;
    p.position = position;
    p.normal = normal;
    p.size = POINT_SIZE;
    p.color = glm::vec4(0.0f);
    p.tangent = p.tangent2 = glm::vec3(0.0f);
    p.type = engine::SplinePoint::PointType::SmoothMirrored;
    return p;
}

engine::Spline* HingeRopeHook::ropeSpline() const { return m_RopeSpline.get(); }
engine::TubeGenerator* HingeRopeHook::ropeTube() const { return m_RopeTube.get(); }

void HingeRopeHook::BuildRope(engine::GameObject* target, engine::GameObject* parent) {
    if (!m_Node) throw Velmo::Tech::ContentError(gameObject().name() + ": HingeRopeHook has no node template");
    if (target) {
        const float length = glm::distance(target->transform().position(), transform().position());
        // The first node sits on the hook itself, so 100 nodes span 99 spacings and the limit is 2
        // + 99 = 101 units.
        const float reach = TARGET_REACH + NODE_SPACING * static_cast<float>(MAX_NODES - 1);
        // Written as a negation so that a NaN distance, which fails every comparison, is refused
        // too.
        if (!(length <= reach)) {
            const std::string away = std::isfinite(length) ? std::to_string(std::lround(length)) + " units" : "endlessly";
            throw Velmo::Tech::ContentError(gameObject().name() + ": its rope's target " + target->name() + " is " + away +
                                            " away; a rope reaches at most " + std::to_string(std::lround(reach)) +
                                            " units (" + std::to_string(MAX_NODES) + " nodes)");
        }
    }
    m_Target = target;
    BuildChain(parent);
    BuildSpline();
    m_RopeTube = gameObject().GetComponent<engine::TubeGenerator>();
}

void HingeRopeHook::SearchForTargetAndBuildRope(engine::GameObject* parentObject, engine::GameObject* parent,
                                                int markerIndex) {
    // The object's own markers first, then its descendants', depth first.
    std::vector<RopeAttachTarget*> markers;
    if (parentObject) markers = parentObject->GetComponentsInChildren<RopeAttachTarget>();
    // A null parentObject leaves the list empty, so every index is refused here.
    if (markerIndex < 0 || markerIndex >= static_cast<int>(markers.size()))
        throw Velmo::Tech::ContentError(gameObject().name() + ": ChildMarkerIndex " + std::to_string(markerIndex) +
                                        " is not one of the " + std::to_string(markers.size()) +
                                        " rope markers of " + (parentObject ? parentObject->name() : "nothing"));
    BuildRope(&markers[static_cast<size_t>(markerIndex)]->gameObject(), parent);
}

engine::Rigidbody* HingeRopeHook::TargetBody() const {
    // A head's soft body is built round its object's own Rigidbody, the
    // centre: that is the body the rope holds. A marker on a prop has no body
    // of its own: the rope holds the prop's, the nearest one above it.
    for (engine::Transform* t = m_Target ? &m_Target->transform() : nullptr; t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<engine::Rigidbody>()) return body;
    // Without a target, or with no body on it or above it, the last hinge is given null.
    return nullptr;
}

void HingeRopeHook::BuildChain(engine::GameObject* parent) {
    engine::Runtime& rt = runtime();
    m_Nodes.clear();
    engine::GameObject* nodeParent = rt.CreateObject("NodeParent");
    nodeParent->transform().SetParent(parent ? &parent->transform() : nullptr, /*worldPositionStays=*/true);
    m_NodeParent = nodeParent;

    const glm::quat noTurn(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* last = m_Node->Instantiate(rt, transform().position(), noTurn, &nodeParent->transform());
    m_Nodes.emplace_back(last);
    engine::GameObject* target = m_Target.get();
    const glm::vec3 goal = target ? target->transform().position() : transform().position();
    // A target 5 units away gets nodes at 0, 1, 2 and 3: the last is then 2 away and the loop
    // ends. Without a target the goal is the hook, so one node is made. A step is shorter than
    // TARGET_REACH, so it cannot pass the goal, and normalize never gets a zero vector.
    while (glm::distance(goal, last->transform().position()) > TARGET_REACH) {
        const glm::vec3 from = last->transform().position();
        const glm::vec3 next = from + glm::normalize(goal - from) * NODE_SPACING;
        engine::GameObject* node = m_Node->Instantiate(rt, next, noTurn, &nodeParent->transform());
        auto* body = node->GetComponent<engine::Rigidbody>();
        if (body) body->SetKinematic(true);  // held still while the chain is laid
        // Each hinge sits on the earlier node and holds the later one, which leaves the last
        // node's hinge free for the target.
        if (auto* hinge = last->GetComponent<engine::HingeJoint>()) hinge->SetConnectedBody(body);
        m_Nodes.emplace_back(node);
        last = node;
    }
    if (auto* hinge = last->GetComponent<engine::HingeJoint>()) hinge->SetConnectedBody(TargetBody());
    // The nodes are released only after every hinge is connected; the first is then pinned again,
    // since the whole rope hangs from it.
    for (const engine::ObjectRef& n : m_Nodes)
        if (auto* body = n->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
    if (auto* anchor = m_Nodes.front()->GetComponent<engine::Rigidbody>()) anchor->SetKinematic(true);
}

void HingeRopeHook::BuildSpline() {
    engine::Spline* spline = gameObject().GetComponent<engine::Spline>();
    m_RopeSpline = spline;
    // Without a spline the chain still hangs, but Update returns early, so the collider does not
    // follow it either.
    if (!spline) return;
    spline->SetType(engine::Spline::Type::BSpline);
    int i = 0;
    for (const engine::ObjectRef& n : m_Nodes)
        spline->SetPoint(i++, RopePoint(n->transform().position(), BUILD_NORMAL), engine::Spline::Space::World);
    const glm::vec3 end = m_Target ? m_Target->transform().position() : m_Nodes.back()->transform().position();
    // This is one point more than there are nodes: it carries the drawn rope across the gap
    // between the last node and the target.
    spline->SetPoint(i, RopePoint(end, BUILD_NORMAL), engine::Spline::Space::World);
    spline->Rebuild();
}

std::vector<glm::vec3> HingeRopeHook::RopePoints() const {
    std::vector<glm::vec3> out;
    out.reserve(m_Nodes.size() + 1);
    for (const engine::ObjectRef& n : m_Nodes)
        if (engine::GameObject* node = n.get()) out.push_back(node->transform().position());
    if (!m_IsBroken)
        if (engine::GameObject* target = m_Target.get()) out.push_back(target->transform().position());
    return out;
}

void HingeRopeHook::Update() {
    engine::Spline* spline = m_RopeSpline.get();
    if (!spline) return;  // not built
    const std::vector<glm::vec3> points = RopePoints();
    std::vector<engine::SplinePoint> controls;
    controls.reserve(points.size());
    for (const glm::vec3& p : points) controls.push_back(RopePoint(p, DRAW_NORMAL));
    // Replacing the whole list, instead of setting single points, lets the spline lose points
    // after a cut.
    spline->SetPoints(std::move(controls), engine::Spline::Space::World);
    FollowWithCollider(points);
}

void HingeRopeHook::FollowWithCollider(const std::vector<glm::vec3>& points) {
    auto* edge = gameObject().GetComponent<engine::EdgeCollider>();
    if (!edge) return;
    std::vector<glm::vec2> local;
    local.reserve(points.size());
    for (const glm::vec3& p : points) {
        const glm::vec2 q(transform().InverseTransformPoint(p));
        // The distance is taken from the last point kept, so a run of tiny steps still yields a
        // new point once they add up.
        if (local.empty() || glm::distance(local.back(), q) > EDGE_POINT_MERGE) local.push_back(q);
    }
    // A cut that leaves a single node leaves a single point, which makes no edge.
    if (local.size() < 2) {
        edge->SetEnabled(false);  // nothing left to meet
        return;
    }
    if (local != edge->points()) edge->SetPoints(std::move(local));
    if (!edge->enabled()) edge->SetEnabled(true);
}

void HingeRopeHook::BreakRope(const glm::vec3& point) {
    if (m_Nodes.empty()) return;
    m_IsBroken = true;
    engine::Spline* spline = m_RopeSpline.get();
    const double p = spline ? spline->Project(point, 0.0, 1.0).percent : 0.0;

    engine::Runtime& rt = runtime();
    auto removeLast = [&] {
        if (engine::GameObject* node = m_Nodes.back().get()) rt.Destroy(node);
        m_Nodes.pop_back();
    };
    const int n = static_cast<int>(m_Nodes.size());
    bool removed = false;
    // With 10 nodes and a cut at 0.45, nodes 9 down to 5 go, being above 4.5, and 0 to 4 stay. A
    // cut at 0.95 removes none here, as 9 is below 9.5, and falls to the step below. Node 0 never
    // passes this test, so it goes only when it is the last one left.
    for (int j = n - 1; j >= 0 && static_cast<double>(j) > p * static_cast<double>(n); --j) {
        removeLast();
        removed = true;
    }
    // Every cut takes at least the last node: the first one always frees the target.
    if (!removed) removeLast();

    SoundManager::Instance()->PlayAudio(Sounds::SliceSound, false);
    ParticleManager::Instance()->PlayParticle(Particles::RopeSlice, point);
    GameController::Instance()->PlayHaptic(HapticKind::MediumImpact);

    if (engine::TubeGenerator* tube = m_RopeTube.get()) {
        tube->cap = engine::TubeGenerator::Cap::Flat;
        // The factors multiply over repeated cuts: two cuts at 0.5 leave a quarter of the first
        // scale.
        tube->uvScale *= static_cast<float>(p);
    }
    // Once the last node is cut its empty parent goes too, and later calls return at the top.
    if (m_Nodes.empty())
        if (engine::GameObject* nodeParent = m_NodeParent.get()) rt.Destroy(nodeParent);
}
