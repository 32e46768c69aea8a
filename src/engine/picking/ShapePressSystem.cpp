/*
 * Pairs each finger's release with its press through a map keyed by finger index: OnDown stores
 * the collider, OnUp takes it out and compares it with what is under the finger now. Both use the
 * same ray cast.
 */
#include "engine/picking/ShapePressSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
Collider* ShapeUnder(const Finger& finger) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(finger.screenPosition);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, Physics::kInfinity, Physics::kAllLayers, hit, true)) return nullptr;
    return hit.collider;
}
}  // namespace

ShapePressSystem::ShapePressSystem() {
    // The callbacks capture this, so the subscriptions are kept as members and the class cannot be
    // copied.
    down_ = Fingers::AddFingerDown([this](const Finger& f) { OnDown(f); });
    up_ = Fingers::AddFingerUp([this](const Finger& f) { OnUp(f); });
}

ShapePressSystem::~ShapePressSystem() = default;

void ShapePressSystem::OnDown(const Finger& finger) {
    // Comes before the interface check, so a shape left from an earlier press cannot survive a
    // press on the interface.
    pressed_.erase(finger.index);
    if (finger.IsOverGui()) return;
    if (Collider* shape = ShapeUnder(finger)) pressed_[finger.index] = Ref<Collider>(shape);
}

void ShapePressSystem::OnUp(const Finger& finger) {
    auto it = pressed_.find(finger.index);
    if (it == pressed_.end()) return;
    Collider* pressed = it->second.get();
    // Erased before the checks and the notification, so each press is used up whatever the
    // outcome.
    pressed_.erase(it);
    if (!pressed || ShapeUnder(finger) != pressed) return;
    pressed->gameObject().SendPressReleasedOverShape();
}

}  // namespace engine
