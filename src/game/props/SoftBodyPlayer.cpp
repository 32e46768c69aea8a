#include "props/SoftBodyPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"

void SoftBodyPlayer::OnEnable() { Listen(); }

void SoftBodyPlayer::Listen() {
    if (m_World) return;
    m_World = engine::PhysicsWorld::Current();
    if (m_World) m_SteppedToken = m_World->AddSteppedListener([this] { FollowNodes(); });
}

void SoftBodyPlayer::OnDisable() {
    // The world may have gone first; tokens are never reused, so a later world ignores ours.
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Current(); world && world == m_World)
        world->RemoveSteppedListener(m_SteppedToken);
    m_World = nullptr;
    m_SteppedToken = 0;
}

void SoftBodyPlayer::Start() {
    Listen();  // the world may have come after it was enabled
    m_Spline = gameObject().GetComponent<engine::Spline>();
    m_Tube = gameObject().GetComponent<engine::TubeGenerator>();
    m_Nodes.clear();
    for (engine::Transform* child : transform().children()) {
        m_Nodes.emplace_back(&child->gameObject());
        if (auto* rb = child->gameObject().GetComponent<engine::Rigidbody>()) rb->SetKinematic(false);
    }
}

void SoftBodyPlayer::FollowNodes() {
    engine::Spline* spline = m_Spline.get();
    if (!spline) return;
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
        engine::GameObject* node = m_Nodes[i].get();
        if (!node || static_cast<int>(i) >= spline->pointCount()) continue;
        engine::SplinePoint p = spline->GetPoint(static_cast<int>(i), engine::Spline::Space::World);
        p.position = node->transform().position();
        p.normal = {0.0f, 0.0f, 1.0f};
        spline->SetPoint(static_cast<int>(i), p, engine::Spline::Space::World);
    }
    // The spline tells its tube, which rebuilds into the same buffers.
    spline->Rebuild();
}
