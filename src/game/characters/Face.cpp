/*
 * Keeps a face's features upright and animated by rewriting their transforms late in every frame.
 * Start records each feature's offset and scale, and Place always works from that record, so
 * changes never pile up from frame to frame. LateUpdate works out the glance from the movement
 * since the last frame, then the mood, then the blink, and lets Place apply them. The game-over
 * event fixes the mood, after which barriers no longer matter.
 */
#include "characters/Face.h"

#include <algorithm>
#include <cmath>

#include "characters/Head.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

void Face::OnEnable() {
    gameOver_ = EventManager::StartListening(Events::OnGameOver, [this](const std::any& d) { OnGameOver(d); });
}

void Face::OnDisable() { EventManager::StopListening(Events::OnGameOver, gameOver_); }

void Face::Capture(Feature& f, const engine::ObjectRef& ref) {
    f.object = ref;
    engine::GameObject* o = ref.get();
    if (!o) return;
    // As laid out in the template: offsets from the centre of an upright face.
    f.offset = o->transform().localPosition() * transform().lossyScale();
    f.scale = o->transform().localScale();
    f.ready = true;
}

void Face::Start() {
    // The listener is active from OnEnable, so a result may arrive before Start; its mood is then
    // kept.
    if (!final_) mood_ = m_Mood;
    Capture(eyes_[0], m_LeftEye);
    Capture(eyes_[1], m_RightEye);
    Capture(mouth_, m_Mouth);
    Capture(deadEyes_, m_DeadEyes);
    // Faces blink out of step with one another, the same way every run.
    blinkPhase_ = 0.83f * static_cast<float>(gameObject().handle().index % 5);
    Place();
}

void Face::OnGameOver(const std::any& data) {
    if (final_) return;
    // The pointer form of any_cast gives null for a payload that is not a bool, and such an event
    // is ignored instead of throwing.
    const bool* won = std::any_cast<bool>(&data);
    if (!won) return;
    final_ = true;
    mood_ = *won ? Mood::Happy : Mood::Sad;
}

bool Face::NearBarrier() const {
    const glm::vec3 c = transform().position();
    for (engine::GameObject* barrier : runtime().FindAllWithTag("Barrier")) {
        for (const engine::MeshRenderer* r : barrier->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->worldBounds();
            // Each axis gives the gap between the centre and the box, or 0 inside its span. Gaps
            // of 2 and 0.5 make 4.25, below 2.2 squared (4.84), so the barrier is near. Depth is
            // not counted.
            const float dx = std::max({b.min.x - c.x, 0.0f, c.x - b.max.x});
            const float dy = std::max({b.min.y - c.y, 0.0f, c.y - b.max.y});
            if (dx * dx + dy * dy < DANGER_DISTANCE * DANGER_DISTANCE) return true;
        }
    }
    return false;
}

glm::vec3 Face::MouthScaleFor(Mood mood) {
    switch (mood) {
        case Mood::Calm: return {1.0f, 1.0f, 1.0f};
        case Mood::Worried: return {0.5f, 1.9f, 1.0f};   // a small round "o"
        case Mood::Happy: return {1.35f, 2.0f, 1.0f};    // a wide open grin
        case Mood::Sad: return {0.9f, 0.45f, 1.0f};      // a flat, thin line
    }
    return glm::vec3(1.0f);
}

void Face::LateUpdate() {
    const glm::vec3 here = transform().position();
    const float dt = engine::Time::deltaTime();
    // With time stopped there is no speed to divide out, so the glance stays as it is.
    if (dt > 0.0f) {
        glm::vec2 target(0.0f);
        if (hasLast_) {
            const glm::vec2 v = glm::vec2(here - last_) / dt;
            const float speed = glm::length(v);
            // Half of LOOK_SPEED gives half the glance, 0.025 units, and higher speeds stop at
            // 0.05. The lower bound avoids dividing by a speed of zero.
            if (speed > 1e-4f) target = v / speed * LOOK_DISTANCE * std::min(speed / LOOK_SPEED, 1.0f);
        }
        // Closes part of the gap each frame; the cap at 1 keeps frames longer than 0.125 s from
        // overshooting.
        look_ += (target - look_) * std::min(1.0f, dt * 8.0f);
    }
    last_ = here;
    hasLast_ = true;
    if (!final_) {
        const Head* head = gameObject().GetComponent<Head>();
        // A hit outranks nearness, and without either the face returns to m_Mood, so worry ends
        // once the barrier is far enough away.
        if (head && head->HasHitBarrier())
            mood_ = Mood::Sad;
        else
            mood_ = NearBarrier() ? Mood::Worried : m_Mood;
    }
    const double t = engine::Time::time() + blinkPhase_;
    blinking_ = mood_ != Mood::Sad && std::fmod(t, static_cast<double>(BLINK_EVERY)) < BLINK_SECONDS;
    Place();
}

void Face::PlaceFeature(const Feature& f, const glm::vec2& shift, const glm::vec3& scale) const {
    engine::GameObject* o = f.object.get();
    if (!f.ready || !o) return;
    engine::Transform& t = o->transform();
    // Setting the world rotation to identity cancels the roll inherited from the parent object.
    t.SetPositionAndRotation(transform().position() + f.offset + glm::vec3(shift, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(f.scale * scale);
}

void Face::Place() {
    const glm::vec3 eye(1.0f, blinking_ ? BLINK_SCALE : 1.0f, 1.0f);
    for (const Feature& e : eyes_) PlaceFeature(e, look_, eye);
    PlaceFeature(mouth_, look_ * 0.5f, MouthScaleFor(mood_));
    PlaceFeature(deadEyes_, glm::vec2(0.0f), glm::vec3(1.0f));
}
