#include "props/MoveOnPath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Fingers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "framework/EventManager.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void MoveOnPath::Awake() {
    if (!target) target = gameObject().ref();
}

void MoveOnPath::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger&) {
        pathAnimation.SetTimeScale(SLOW_TIME_SCALE);
    });
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger&) { pathAnimation.SetTimeScale(1.0f); });
    if (m_WaitForGameStart && !begun_)
        gameStart_ = EventManager::StartListening(Events::OnGameStart, [this](const std::any& d) { OnGameStart(d); });
}

void MoveOnPath::OnDisable() {
    fingerDown_.Reset();
    fingerUp_.Reset();
    EventManager::StopListening(Events::OnGameStart, gameStart_);
}

void MoveOnPath::Start() {
    started_ = true;
    if (!m_WaitForGameStart || gameStarted_) Begin();
}

void MoveOnPath::OnGameStart(const std::any&) {
    // Play may begin before this prop's first frame: it then sets off on it.
    gameStarted_ = true;
    if (started_) Begin();
}

void MoveOnPath::Begin() {
    if (begun_) return;
    begun_ = true;
    engine::GameObject* moved = target.get();
    if (!moved) return;
    std::vector<glm::vec3> way{moved->transform().localPosition()};
    for (const glm::vec3& p : wayPoints)
        if (glm::length(p - way.back()) > 1e-6f) way.push_back(p);
    path_ = engine::MeasuredPolyline(std::move(way));
    engine::ObjectRef ref = target;
    pathAnimation = engine::Tween::To(0.0f, 1.0f, duration, [this, ref](float share) {
        engine::GameObject* o = ref.get();
        if (!o) return;
        // Eases that overshoot go on along the first or the last segment.
        const glm::vec3 local = path_.At(share * path_.length());
        // A kinematic platform goes there in the next physics step, with the
        // speed of the move, so that what rides on it is carried along instead
        // of sliding off a platform that jumps from place to place.
        engine::Rigidbody* rb = o->GetComponent<engine::Rigidbody>();
        if (rb && rb->isKinematic() && rb->hasBody()) {
            const engine::Transform* parent = o->transform().parent();
            rb->MovePosition(parent ? parent->TransformPoint(local) : local);
        } else {
            o->transform().SetLocalPosition(local);
        }
    });
    pathAnimation.SetEase(ease).SetTarget(target);
    if (loop) pathAnimation.SetLoops(LOOP_COUNT, engine::LoopType::Restart);
}

void MoveOnPath::Pause() { pathAnimation.Pause(); }
