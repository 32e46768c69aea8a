#include "props/SoftBodyPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DrawLists.h"
#include "engine/spline/Spline.h"
#include "engine/spline/TubeGenerator.h"

void SoftBodyPlayer::OnEnable() { Listen(); }

void SoftBodyPlayer::Listen() {
    if (m_Stepped) return;
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Current())
        m_Stepped = world->OnStepped([this] { FollowNodes(); });
}

// Safe when the world went first: the subscription then has nothing to leave.
void SoftBodyPlayer::OnDisable() { m_Stepped.Reset(); }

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
    // A ring's spline has points past its last node: they go round again.
    const size_t points = m_Nodes.empty() ? 0 : static_cast<size_t>(spline->pointCount());
    for (size_t i = 0; i < points; ++i) {
        engine::GameObject* node = m_Nodes[i % m_Nodes.size()].get();
        if (!node) continue;
        engine::SplinePoint p = spline->GetPoint(static_cast<int>(i), engine::Spline::Space::World);
        p.position = node->transform().position();
        p.normal = {0.0f, 0.0f, 1.0f};
        spline->SetPoint(static_cast<int>(i), p, engine::Spline::Space::World);
    }
    // The spline tells its tube, which rebuilds into the same buffers. When
    // nothing is drawn the spline stays due and builds on its first query.
    if (engine::DrawLists::Drawn()) spline->Rebuild();
}
