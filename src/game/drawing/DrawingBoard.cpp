#include "drawing/DrawingBoard.h"

#include "drawing/InkBar.h"
#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"
#include "levels/GameController.h"
#include "presentation/SoundManager.h"
#include "ropes/NodeSpawner.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void DrawingBoard::OnEnable() {
    gameOver_ = EventManager::StartListening(Events::OnGameOver, [this](const std::any& d) { OnGameOver(d); });
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
}

void DrawingBoard::OnDisable() {
    EventManager::StopListening(Events::OnGameOver, gameOver_);
    fingerDown_.Reset();
    fingerUp_.Reset();
}

void DrawingBoard::OnGameOver(const std::any&) { m_IsGameOver = true; }

void DrawingBoard::OnFingerDown(const engine::Finger& finger) {
    if (finger.IsOverGui() || m_IsGameOver) return;
    m_IsHittingABarrier = false;
    if (engine::LineRenderer* line = m_Line.get()) {
        line->SetPositionCount(0);
        line->gameObject().SetActive(true);
    }
    m_LastPoint = glm::vec3(0.0f);
    m_LastLegibleDrawPoint = NO_POINT;
    if (m_InkBar && m_InkBar->CanDraw()) m_CanEndDrawing = true;
    m_IsFingerDown = true;
}

void DrawingBoard::OnFingerUp(const engine::Finger& finger) {
    if (finger.IsOverGui()) return;
    m_IsFingerDown = false;
    EndDrawing();
}

void DrawingBoard::FixedUpdate() {
    if (!m_IsFingerDown || !m_InkBar) return;
    if (m_InkBar->CanDraw())
        Draw();
    else if (m_CanEndDrawing)
        EndDrawing();  // out of ink: the stroke ends although the finger is still down
}

void DrawingBoard::Draw() {
    engine::Camera* camera = engine::Camera::main();
    engine::LineRenderer* line = m_Line.get();
    if (!camera || !line) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::pointerPosition());
    m_InkBar->RegisterInkLength(m_LineLength);

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, RAY_LENGTH, static_cast<uint32_t>(m_BoardLayer), hit)) return;
    const bool accepted = m_LastLegibleDrawPoint != NO_POINT;
    if (hit.gameObject()->layer() != DRAWING_SURFACE_LAYER) {
        if (accepted) m_IsHittingABarrier = true;
        return;
    }
    if (accepted) {
        if (engine::GameObject* marker = m_PossibleLegiblePointMarker.get()) marker->transform().SetPosition(hit.point);
        engine::RaycastHit sight;
        const glm::vec3 toward = hit.point - m_LastLegibleDrawPoint;
        if (glm::length(toward) > 0.0f &&
            engine::Physics::Raycast(m_LastLegibleDrawPoint, glm::normalize(toward), 1000.0f,
                                     static_cast<uint32_t>(m_PointToPointLayer), sight)) {
            if (sight.gameObject()->layer() == MARKER_LAYER) {
                m_IsHittingABarrier = false;
            } else {
                m_IsHittingABarrier = true;
                return;
            }
        }
    }
    if (m_IsHittingABarrier) return;

    const glm::vec3 point = hit.point;
    float d = 0.0f;
    if (line->positionCount() >= 2) {
        d = glm::distance(point, m_LastPoint);
        if (d < MIN_POINT_SPACING) return;
    }
    line->SetPositionCount(line->positionCount() + 1);
    line->SetPosition(line->positionCount() - 1, point);
    m_LastPoint = point;
    m_LineLength += d;
    m_LastLegibleDrawPoint = point;

    if (m_ShouldPlayHaptic) {
        m_ShouldPlayHaptic = false;
        GameController::Instance()->PlayHaptic(HapticKind::LightImpact);
        StartCoroutine(ClearHapticSignalAfter(0.1f));
        SoundManager::Instance()->PlayAudio(Sounds::WritingSound, false);
    }
    if (engine::GameObject* hand = m_HandSprite.get()) {
        if (!hand->activeSelf()) hand->SetActive(true);
        hand->transform().SetPosition(line->GetPosition(line->positionCount() - 1));
    }
}

void DrawingBoard::EndDrawing() {
    if (!m_CanEndDrawing) return;
    m_CanEndDrawing = false;
    engine::LineRenderer* line = m_Line.get();
    if (line && line->positionCount() > 2) {
        BuildBoardSpline();
        if (engine::Spline* spline = m_BoardSpline.get()) {
            spline->Rebuild();
            if (NodeSpawner* spawner = m_NodeSpawner.get()) spawner->Spawn(*spline);
        }
    }
    if (line) line->gameObject().SetActive(false);
    StartCoroutine(DisableHandAfter(0.5f));
}

void DrawingBoard::BuildBoardSpline() {
    engine::Spline* spline = m_BoardSpline.get();
    engine::LineRenderer* line = m_Line.get();
    if (!spline || !line) return;
    std::vector<engine::SplinePoint> points;
    points.reserve(static_cast<size_t>(line->positionCount()));
    for (int i = 0; i < line->positionCount(); ++i) {
        engine::SplinePoint p;
        p.position = line->GetPosition(i);
        p.position.z = 0.0f;  // flattened onto the gameplay plane
        p.normal = {0.0f, 0.0f, 1.0f};
        p.size = 1.0f;
        p.color = glm::vec4(0.0f);
        p.tangent = p.tangent2 = glm::vec3(0.0f);
        p.type = engine::SplinePoint::PointType::SmoothMirrored;
        points.push_back(p);
    }
    spline->SetType(engine::Spline::Type::BSpline);
    spline->SetPoints(std::move(points), engine::Spline::Space::World);
}

engine::Routine DrawingBoard::DisableHandAfter(float time) {
    co_await engine::WaitForSeconds{time};
    if (engine::GameObject* hand = m_HandSprite.get()) hand->SetActive(false);
}

engine::Routine DrawingBoard::ClearHapticSignalAfter(float time) {
    co_await engine::WaitForSeconds{time};
    m_ShouldPlayHaptic = true;
}
