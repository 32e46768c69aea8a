#include "ropes/NodeSpawner.h"

#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"
#include "props/AttatchPoint.h"
#include "props/Balloon.h"
#include "props/SoftBodyPlayer.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {
// White: the tube takes the chain material's (palette) colour as it is, and
// its outline a darker shade of it.
engine::SplinePoint ChainPoint(const glm::vec3& position, float size) {
    engine::SplinePoint p;
    p.position = position;
    p.normal = {0.0f, 0.0f, 1.0f};
    p.size = size;
    p.color = glm::vec4(1.0f);
    p.tangent = p.tangent2 = glm::vec3(0.0f);
    p.type = engine::SplinePoint::PointType::SmoothMirrored;
    return p;
}
}  // namespace

void NodeSpawner::OnEnable() {
    gameStart_ = EventManager::StartListening(Events::OnGameStart, [this](const std::any& d) { OnGameStart(d); });
}

void NodeSpawner::OnDisable() { EventManager::StopListening(Events::OnGameStart, gameStart_); }

void NodeSpawner::Start() {
    m_ListOfAttatchPoints.clear();
    m_Balloons.clear();
    m_NodesRB.clear();
    for (engine::GameObject* o : runtime().FindAllWithTag("AttatchPoint"))
        if (auto* point = o->GetComponent<AttatchPoint>()) m_ListOfAttatchPoints.emplace_back(point);
}

engine::GameObject* NodeSpawner::CreateNode(engine::GameObject& parent, const glm::vec3& position) {
    engine::GameObject* node = m_Node->Instantiate(runtime(), position, glm::quat(1, 0, 0, 0), &parent.transform());
    node->SetLayer(currentLayer);
    return node;
}

engine::GameObject* NodeSpawner::Spawn(const engine::Spline& pathSpline) {
    if (!m_Node) throw std::runtime_error("NodeSpawner has no node template");
    if (!IsSpawnDistance(m_SpawnDistance))
        throw engine::DataError("NodeSpawner on \"" + gameObject().name() + "\"", "m_SpawnDistance",
                                std::string(SPAWN_DISTANCE_RULE) + ", not " + std::to_string(m_SpawnDistance));
    // A line no longer than one node spacing would be a single node hanging
    // on nothing: no chain is made of it.
    if (pathSpline.Travel(0.0, m_SpawnDistance) >= 1.0) return nullptr;
    std::vector<engine::GameObject*> nodes;
    engine::GameObject* softBody = runtime().CreateObject("SoftBody");
    auto* spline = softBody->AddComponent<engine::Spline>();
    spline->SetType(engine::Spline::Type::BSpline);
    // The tube's rings: four a node is smooth for a chain whose hinges bend a
    // few degrees, and the chain's tube is rebuilt every frame the world steps.
    spline->SetSampleRate(CHAIN_SAMPLES_PER_NODE);

    nodes.push_back(CreateNode(*softBody, pathSpline.EvaluatePosition(0.0)));
    double t = 0.0;
    do {
        t = pathSpline.Travel(t, m_SpawnDistance);
        if (t < 1.0) {
            engine::GameObject* node = CreateNode(*softBody, pathSpline.Evaluate(t).position);
            if (auto* hinge = nodes.back()->GetComponent<engine::HingeJoint>())
                hinge->SetConnectedBody(node->GetComponent<engine::Rigidbody>());
            nodes.push_back(node);
        }
    } while (t < 0.95);

    // A line drawn back to its start becomes a ring; otherwise its end hangs
    // free (a hinge left with nothing to hold would pin it to the world).
    const bool ring = IsRing(pathSpline, nodes);
    if (ring) {
        // The walk stops short of the path's end: the gap back to the first
        // node gets nodes of its own, so the ring's links keep their spacing.
        const glm::vec3 from = nodes.back()->transform().position();
        const glm::vec3 to = nodes.front()->transform().position();
        const int gaps = static_cast<int>(std::ceil(glm::distance(from, to) / m_SpawnDistance - 1e-3f));
        for (int k = 1; k < gaps; ++k) {
            engine::GameObject* node = CreateNode(*softBody, glm::mix(from, to, static_cast<float>(k) / gaps));
            if (auto* hinge = nodes.back()->GetComponent<engine::HingeJoint>())
                hinge->SetConnectedBody(node->GetComponent<engine::Rigidbody>());
            nodes.push_back(node);
        }
        if (auto* hinge = nodes.back()->GetComponent<engine::HingeJoint>())
            hinge->SetConnectedBody(nodes.front()->GetComponent<engine::Rigidbody>());
    } else if (auto* hinge = nodes.back()->GetComponent<engine::HingeJoint>()) {
        runtime().DestroyImmediate(hinge);
    }

    std::vector<engine::ObjectRef> refs(nodes.begin(), nodes.end());
    StartCoroutine(EnableKinematic(spline, std::move(refs), softBody, ring));
    if (currentLayer < LAST_CHAIN_LAYER) ++currentLayer;
    return softBody;
}

engine::Routine NodeSpawner::EnableKinematic(engine::Ref<engine::Spline> splineRef, std::vector<engine::ObjectRef> nodes,
                                             engine::ObjectRef softBodyRef, bool ring) {
    co_await engine::NextFrame{};
    engine::Spline* spline = splineRef.get();
    engine::GameObject* softBody = softBodyRef.get();
    if (!spline || !softBody) co_return;
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::GameObject* node = nodes[i].get();
        if (!node) continue;
        const glm::vec3 p = node->transform().position();
        // Against the spline of the nodes before this one.
        const engine::SplineSample projected = spline->Project(p, 0.0, 1.0);
        for (auto& attach : m_ListOfAttatchPoints) {
            AttatchPoint* point = attach.get();
            if (!point || glm::distance(point->transform().position(), p) >= ATTACH_DISTANCE) continue;
            if (Balloon* balloon = ConnectNodes(*node, *point)) m_Balloons.emplace_back(balloon);
        }
        if (i > 0 && glm::distance(projected.position, p) < SELF_HINGE_DISTANCE) {
            // The spline holds nodes 0 to i-1, each segment between two of them
            // an equal share of its percent range: the crossed node is the one
            // nearest the projected point. (Scaling by the whole chain's node
            // count instead would pick a node further on, away from the
            // crossing, and tie the two with a rigid strut.)
            const auto k = static_cast<size_t>(std::lround(projected.percent * static_cast<double>(i - 1)));
            engine::GameObject* other = k < i ? nodes[k].get() : nullptr;
            if (other && !AreHinged(*node, *other)) ConnectNodes(*node, *other);
        }
        spline->SetPoint(static_cast<int>(i), ChainPoint(p, m_SplinePointSize), engine::Spline::Space::World);
        spline->Rebuild();
        if (auto* rb = node->GetComponent<engine::Rigidbody>()) {
            m_NodesRB.emplace_back(rb);
            rb->SetKinematic(false);
        }
    }
    if (ring) {
        // A ring's spline goes round past its first two nodes again, so that
        // the tube is drawn closed; its player keeps those points on them.
        for (size_t k = 0; k < 2 && k < nodes.size(); ++k)
            if (engine::GameObject* node = nodes[k].get())
                spline->SetPoint(static_cast<int>(nodes.size() + k),
                                 ChainPoint(node->transform().position(), m_SplinePointSize), engine::Spline::Space::World);
    }
    softBody->AddComponent<SoftBodyPlayer>();
    softBody->AddComponent<engine::MeshRenderer>();
    auto* tube = softBody->AddComponent<engine::TubeGenerator>();
    tube->cap = engine::TubeGenerator::Cap::Round;
    if (!ring) {
        // A pen stroke: thinner at both tips. A ring has no tips.
        tube->taper = INK_TAPER;
        tube->taperLength = INK_TAPER_LENGTH;
    }
    for (const engine::ObjectRef& n : nodes)
        if (const engine::GameObject* node = n.get()) {
            tube->size = TubeSize(*node);
            break;
        }
    if (auto* renderer = softBody->GetComponent<engine::MeshRenderer>()) {
        renderer->SetSharedMaterial(engine::Materials::Get(m_Material));
        // Inked: a darker line round the tube's silhouette.
        renderer->outline = INK_OUTLINE;
        renderer->outlineShade = INK_OUTLINE_SHADE;
    }
    spline->Rebuild();
    for (auto& balloon : m_Balloons)
        if (Balloon* b = balloon.get()) b->MoveUp();
}

bool NodeSpawner::IsRing(const engine::Spline& pathSpline, const std::vector<engine::GameObject*>& nodes) const {
    // Two nodes are already one link: there is no ring to close.
    if (nodes.size() < 3) return false;
    const float ends = glm::distance(nodes.front()->transform().position(), nodes.back()->transform().position());
    if (ends < RING_DISTANCE) return true;
    // The stroke came back to within a node's spacing of where it began.
    const int count = pathSpline.pointCount();
    if (count < 2) return false;
    const glm::vec3 start = pathSpline.GetPoint(0, engine::Spline::Space::World).position;
    const glm::vec3 end = pathSpline.GetPoint(count - 1, engine::Spline::Space::World).position;
    return glm::distance(start, end) <= m_SpawnDistance;
}

float NodeSpawner::TubeSize(const engine::GameObject& node) const {
    // The tube is as thick as the nodes' collision circles, so that the chain
    // is no fatter (and no thinner) than it is drawn.
    const auto* circle = node.GetComponent<engine::CircleCollider>();
    if (!circle || !(m_SplinePointSize > 0.0f)) return 1.0f;
    return circle->radius() / m_SplinePointSize;
}

bool NodeSpawner::AreHinged(const engine::GameObject& a, const engine::GameObject& b) {
    auto joins = [](const engine::GameObject& from, const engine::GameObject& to) {
        const engine::Rigidbody* body = to.GetComponent<engine::Rigidbody>();
        for (const engine::HingeJoint* hinge : from.GetComponents<engine::HingeJoint>())
            if (body && hinge->connectedBody() == body) return true;
        return false;
    };
    return joins(a, b) || joins(b, a);
}

Balloon* NodeSpawner::ConnectNodes(engine::GameObject& node1, engine::GameObject& node2) {
    if (&node1 == &node2) return nullptr;
    auto* hinge = node1.AddComponent<engine::HingeJoint>();
    if (Balloon* balloon = node2.GetComponentInParent<Balloon>()) {
        hinge->SetConnectedBody(balloon->rigidbody());
        return balloon;
    }
    hinge->SetConnectedBody(node2.GetComponent<engine::Rigidbody>());
    return nullptr;
}

Balloon* NodeSpawner::ConnectNodes(engine::GameObject& node1, AttatchPoint& attatchPoint) {
    auto* hinge = node1.AddComponent<engine::HingeJoint>();
    if (Balloon* balloon = attatchPoint.gameObject().GetComponentInParent<Balloon>()) {
        hinge->SetConnectedBody(balloon->rigidbody());
        return balloon;
    }
    hinge->SetConnectedBody(attatchPoint.RB.get());
    return nullptr;
}

void NodeSpawner::OnGameStart(const std::any&) {
    for (auto& rb : m_NodesRB)
        if (engine::Rigidbody* body = rb.get()) body->SetKinematic(false);
    for (auto& balloon : m_Balloons)
        if (Balloon* b = balloon.get()) b->MoveUp();
}
