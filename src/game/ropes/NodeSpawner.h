#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "framework/EventManager.h"

class AttatchPoint;
class Balloon;
namespace engine {
class GameObject;
class Rigidbody;
class Spline;
}  // namespace engine

// Turns a drawn path into a chain of hinged nodes on its own physics layer,
// closed into a ring when the line comes back to its start or left open,
// hinged to nearby attach points, balloons and its own crossings, drawn as a
// tube as thick as the nodes collide, and made live a frame later. A chain is
// held in place only where it was drawn onto an attach point; a line too short
// for a second node makes no chain.
class NodeSpawner : public engine::Component {
public:
    static constexpr int FIRST_CHAIN_LAYER = 25;
    static constexpr int LAST_CHAIN_LAYER = 27;
    static constexpr float RING_DISTANCE = 1.0f;
    static constexpr float ATTACH_DISTANCE = 1.0f;
    static constexpr float SELF_HINGE_DISTANCE = 0.5f;
    static constexpr int CHAIN_SAMPLES_PER_NODE = 4;
    // The drawn chain's ink look (drawing only: its nodes collide as before).
    static constexpr float INK_TAPER = 0.4f;          // share of the radius lost at the tips
    static constexpr float INK_TAPER_LENGTH = 1.2f;   // world units from a tip to the full radius
    static constexpr float INK_OUTLINE = 0.3f;        // share of the radius drawn as the outline
    static constexpr float INK_OUTLINE_SHADE = 0.3f;  // the outline's colour against the tube's

    // The walk along a drawn path steps this far from node to node: a step
    // of 0 or less would never reach the path's end.
    static constexpr const char* SPAWN_DISTANCE_RULE = "the distance between nodes must be greater than 0";
    static bool IsSpawnDistance(float distance) { return distance > 0.0f; }

    engine::TemplateRef m_Node;
    float m_SpawnDistance = 1.0f;
    std::string m_Material;
    float m_SplinePointSize = 0.7f;
    int currentLayer = FIRST_CHAIN_LAYER;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Builds one chain along the (already rebuilt) path; returns its
    // "SoftBody" object, or nothing for a path too short for two nodes.
    // Throws engine::DataError, building nothing, when m_SpawnDistance (set
    // in code past the data check) is 0 or less.
    engine::GameObject* Spawn(const engine::Spline& pathSpline);
    void OnGameStart(const std::any& data);

    const std::vector<engine::Ref<engine::Rigidbody>>& nodeBodies() const { return m_NodesRB; }
    size_t balloonCount() const { return m_Balloons.size(); }

    template <class F>
    static void Reflect(F& f) {
        f("m_Node", &NodeSpawner::m_Node);
        f("m_SpawnDistance", &NodeSpawner::m_SpawnDistance, &NodeSpawner::IsSpawnDistance, SPAWN_DISTANCE_RULE);
        f("m_Material", &NodeSpawner::m_Material);
        f("m_SplinePointSize", &NodeSpawner::m_SplinePointSize);
    }

private:
    engine::GameObject* CreateNode(engine::GameObject& parent, const glm::vec3& position);
    // Whether the chain closes: its end nodes are close, or the drawn line
    // ends within a node's spacing of its start. Never for fewer than three nodes.
    bool IsRing(const engine::Spline& pathSpline, const std::vector<engine::GameObject*>& nodes) const;
    // The tube's size factor that makes it as thick as this node collides.
    float TubeSize(const engine::GameObject& node) const;
    engine::Routine EnableKinematic(engine::Ref<engine::Spline> spline, std::vector<engine::ObjectRef> nodes,
                                    engine::ObjectRef softBody, bool ring);
    Balloon* ConnectNodes(engine::GameObject& node1, engine::GameObject& node2);
    // Whether one of the two nodes already has a hinge to the other (the link
    // along the chain, or the ring's closing link).
    static bool AreHinged(const engine::GameObject& a, const engine::GameObject& b);
    Balloon* ConnectNodes(engine::GameObject& node1, AttatchPoint& attatchPoint);

    std::vector<engine::Ref<AttatchPoint>> m_ListOfAttatchPoints;
    std::vector<engine::Ref<Balloon>> m_Balloons;
    std::vector<engine::Ref<engine::Rigidbody>> m_NodesRB;
    engine::Subscription gameStart_;
};
