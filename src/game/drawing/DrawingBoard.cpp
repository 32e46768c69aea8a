#include "drawing/DrawingBoard.h"

#include "drawing/InkBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UiRect.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"
#include "levels/GameController.h"
#include "presentation/ParticleManager.h"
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
    // A stroke begins only where the level shows: not over the interface, a
    // heads-up area or off the window.
    if (m_IsGameOver || !IsOnDrawingArea(finger.screenPosition)) return;
    // Another finger touching while a stroke is drawn leaves the stroke alone.
    if (m_IsFingerDown && finger.index != m_StrokeFinger && IsStrokeFingerOnScreen()) return;
    m_StrokeFinger = finger.index;
    m_IsHittingABarrier = false;
    m_Stroke.clear();
    if (engine::LineRenderer* line = m_Line.get()) {
        ShowStroke();
        line->gameObject().SetActive(true);
    }
    m_LastPoint = glm::vec3(0.0f);
    m_LastLegibleDrawPoint = NO_POINT;
    m_StrokeStartLength = m_LineLength;
    if (m_InkBar && m_InkBar->CanDraw()) m_CanEndDrawing = true;
    m_IsFingerDown = true;
    // The stroke begins where the finger touched: a quick stroke has left
    // that point before the next physics step looks.
    if (m_CanEndDrawing) SampleAt(finger.screenPosition);
}

void DrawingBoard::OnFingerUp(const engine::Finger& finger) {
    // Only the stroke's own finger ends it; another finger lifting changes nothing.
    if (m_IsFingerDown && finger.index != m_StrokeFinger && IsStrokeFingerOnScreen()) return;
    const bool ownLift = m_IsFingerDown && finger.index == m_StrokeFinger;
    m_IsFingerDown = false;
    // Where the finger lifts is the stroke's last point: a quick stroke may
    // have reached it between two physics steps. A lift over the interface or
    // off the level takes nothing there, so the stroke ends at its last
    // legible point.
    if (ownLift && m_CanEndDrawing && m_InkBar && m_InkBar->CanDraw()) SampleAt(finger.screenPosition);
    EndDrawing();
}

bool DrawingBoard::IsStrokeFingerOnScreen() const {
    for (const engine::Finger& f : engine::Fingers::Active())
        if (f.index == m_StrokeFinger) return true;
    return false;
}

void DrawingBoard::FixedUpdate() {
    // Only an open stroke draws: once ended (out of ink), the rest of the
    // press draws nothing, even if the ended stroke's ink came back.
    if (!m_IsFingerDown || !m_InkBar || !m_CanEndDrawing) return;
    if (m_InkBar->CanDraw())
        Draw();
    else
        EndDrawing();  // out of ink: the stroke ends although the finger is still down
}

void DrawingBoard::Draw() {
    if (!engine::Camera::main()) return;
    m_InkBar->RegisterInkLength(m_LineLength);
    SampleAt(engine::Input::fingerPosition(m_StrokeFinger));
}

void DrawingBoard::SampleAt(glm::vec2 screen) {
    // Off the window, under the interface or a heads-up area nothing is
    // taken and nothing is charged; the stroke goes on from its last point
    // when the finger comes back.
    if (!IsOnDrawingArea(screen)) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(screen);

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, RAY_LENGTH, static_cast<uint32_t>(m_BoardLayer), hit)) return;
    const bool accepted = m_LastLegibleDrawPoint != NO_POINT;
    const bool wasStopped = m_IsHittingABarrier;
    if (hit.gameObject()->layer() != DRAWING_SURFACE_LAYER) {
        if (accepted) m_IsHittingABarrier = true;
    } else if (accepted) {
        m_IsHittingABarrier = !IsInSight(m_LastLegibleDrawPoint, hit.point);
    }
    if (m_IsHittingABarrier && !wasStopped) OnStrokeStopped();
    if (m_IsHittingABarrier || hit.gameObject()->layer() != DRAWING_SURFACE_LAYER) return;

    const glm::vec3 point = hit.point;
    float d = 0.0f;
    if (m_Stroke.size() >= 2) {
        d = glm::distance(point, m_LastPoint);
        if (d < MIN_POINT_SPACING) return;
    }
    m_Stroke.push_back(point);
    ShowStroke();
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
        hand->transform().SetPosition(m_Stroke.back());
    }
}

void DrawingBoard::OnStrokeStopped() {
    ++m_StrokeStops;
    // The line's end flashes where the obstacle stopped it, with a knock.
    glm::vec3 at = m_LastLegibleDrawPoint;
    at.z = 0.0f;
    ParticleManager::Instance()->PlayParticle(Particles::StrokeStop, at);
    SoundManager::Instance()->PlayAudio(Sounds::StrokeStop, false);
}

bool DrawingBoard::IsOnDrawingArea(glm::vec2 screen) const {
    if (!(screen.x >= 0.0f && screen.y >= 0.0f && screen.x < static_cast<float>(engine::Screen::width()) &&
          screen.y < static_cast<float>(engine::Screen::height())))
        return false;
    if (engine::Finger::IsOverGuiAt(screen)) return false;
    for (const engine::ObjectRef& area : m_InterfaceAreas) {
        engine::GameObject* o = area.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (const engine::UiRect* rect : o->GetComponentsInChildren<engine::UiRect>()) {
            const glm::vec4 r = rect->screenRect();
            if (screen.x >= r.x && screen.x < r.x + r.z && screen.y >= r.y && screen.y < r.y + r.w) return false;
        }
    }
    return true;
}

bool DrawingBoard::IsInSight(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec2 a(from), b(to);
    const float reach = glm::distance(a, b) - SIGHT_CLEARANCE;
    if (!(reach > 0.0f)) return true;  // nothing fits between them
    engine::RaycastHit blocker;
    return !engine::Physics::Raycast2D(a, b - a, reach, static_cast<uint32_t>(m_PointToPointLayer), blocker,
                                       /*hitTriggers=*/false);
}

void DrawingBoard::ShowStroke() {
    if (engine::LineRenderer* line = m_Line.get()) line->SetPositions(m_Stroke);
}

void DrawingBoard::EndDrawing() {
    if (!m_CanEndDrawing) return;
    m_CanEndDrawing = false;
    bool built = false;
    if (m_Stroke.size() > 2) {
        BuildBoardSpline();
        if (engine::Spline* spline = m_BoardSpline.get()) {
            spline->Rebuild();
            if (NodeSpawner* spawner = m_NodeSpawner.get()) built = spawner->Spawn(*spline) != nullptr;
        }
    }
    // A stroke that makes nothing (too short for a chain) gives its ink back;
    // the meter then shows the whole of what was kept, last point included.
    if (!built) m_LineLength = m_StrokeStartLength;
    if (built) SoundManager::Instance()->PlayAudio(Sounds::StrokeEndSound, false);
    if (m_InkBar) m_InkBar->RegisterInkLength(m_LineLength);
    if (engine::LineRenderer* line = m_Line.get()) line->gameObject().SetActive(false);
    StartCoroutine(DisableHandAfter(0.5f));
}

void DrawingBoard::BuildBoardSpline() {
    engine::Spline* spline = m_BoardSpline.get();
    if (!spline) return;
    std::vector<engine::SplinePoint> points;
    points.reserve(m_Stroke.size());
    for (const glm::vec3& at : m_Stroke) {
        engine::SplinePoint p;
        p.position = at;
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
