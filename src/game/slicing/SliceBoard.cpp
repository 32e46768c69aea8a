#include "slicing/SliceBoard.h"

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "slicing/SliceFlash.h"

void SliceBoard::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });
}

void SliceBoard::OnDisable() {
    fingerDown_.Reset();
    fingerUp_.Reset();
}

bool SliceBoard::PointerOnSurface(glm::vec3& point) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::pointerPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, RAY_LENGTH, static_cast<uint32_t>(m_RayCastLayers), hit))
        return false;
    point = hit.point;
    return true;
}

void SliceBoard::OnFingerDown(const engine::Finger& finger) {
    if (finger.IsOverGui()) return;
    // A press off the swipe surface keeps the previous swipe's start.
    glm::vec3 point;
    if (PointerOnSurface(point)) m_LineStartPosition = point;
    m_IsFingerDown = true;
    if (engine::LineRenderer* line = m_Line.get()) {
        line->SetPositions({glm::vec3(0.0f), glm::vec3(0.0f)});
        line->SetEnabled(true);
    }
}

void SliceBoard::FixedUpdate() {
    if (!m_IsFingerDown) return;
    // The knife shows the line as it stood after the previous step.
    if (SliceFlash* flash = m_Flash.get()) flash->Peep(m_LineStartPosition, m_LineEndPosition);
    glm::vec3 point;
    if (!PointerOnSurface(point)) return;  // off the surface: the line keeps its last end
    m_LineEndPosition = point;
    if (engine::LineRenderer* line = m_Line.get()) line->SetPositions({m_LineStartPosition, m_LineEndPosition});
    if (engine::GameObject* hand = m_HandSprite.get()) {
        hand->transform().SetPosition(m_LineEndPosition);
        if (!hand->activeSelf()) hand->SetActive(true);
    }
}

// Every lift is taken, over the interface or not, pressed or not: with no
// accepted press the flash flies the previous swipe's line again. After a
// press the line ends where the finger lifts, also when no physics step came
// between the press and the lift (a quick tap is a point and cuts nothing,
// not a line back to the previous swipe's end).
void SliceBoard::OnFingerUp(const engine::Finger&) {
    if (m_IsFingerDown) {
        glm::vec3 point;
        if (PointerOnSurface(point)) m_LineEndPosition = point;
    }
    m_IsFingerDown = false;
    if (engine::LineRenderer* line = m_Line.get()) line->SetEnabled(false);
    SliceInfo info = CollectSliceables(m_LineStartPosition, m_LineEndPosition);
    if (SliceFlash* flash = m_Flash.get()) flash->HandleFlash(info);
    StartCoroutine(DisableHandAfter(HAND_HIDE_DELAY));
}

SliceBoard::SliceInfo SliceBoard::CollectSliceables(const glm::vec3& start, const glm::vec3& end) const {
    SliceInfo info;
    info.LineStartPosition = start;
    info.LineEndPosition = end;
    // The cut line ignores depth: it is the swipe seen on the gameplay plane.
    const glm::vec2 s(start.x, start.y), e(end.x, end.y);
    const float length = glm::distance(s, e);
    if (!(length > 0.0f)) return info;  // a point crosses nothing
    const auto hits = engine::Physics::RaycastAll2D(s, (e - s) / length, length,
                                                    static_cast<uint32_t>(m_LayerForSliceable), /*sorted=*/false);
    for (const engine::RaycastHit& hit : hits)
        if (engine::GameObject* o = hit.gameObject()) info.SliceableInfos.push_back({engine::ObjectRef(o), hit.point});
    return info;
}

engine::Routine SliceBoard::DisableHandAfter(float time) {
    co_await engine::WaitForSeconds{time};
    if (engine::GameObject* hand = m_HandSprite.get()) hand->SetActive(false);
}
