/*
 * Builds a looping rocking tween on enable and pauses it on a finger lift or a disable.
 */
#include "drawing/Pencil.h"

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/tween/Tween.h"

void Pencil::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger& f) { OnFingerDown(f); });
    fingerUp_ = engine::Fingers::AddFingerUp([this](const engine::Finger& f) { OnFingerUp(f); });

    // A paused sequence never plays again: the new one replaces it.
    seq.Kill();
    // Both targets are offsets from this pose: an x angle of 10 swings between 16 and 4.
    euler = transform().eulerAngles();
    const glm::vec3 rock(ROCK_ANGLE, 0.0f, 0.0f);
    seq = engine::Tween::NewSequence();
    // A cycle is two turns of 0.2 seconds, so 1000 cycles end by themselves after 400 seconds.
    seq.Append(engine::Tween::RotateLocal(&gameObject(), euler + rock, HALF_CYCLE, engine::RotateMode::Shortest))
        .Append(engine::Tween::RotateLocal(&gameObject(), euler - rock, HALF_CYCLE, engine::RotateMode::Shortest))
        .SetLoops(CYCLES, engine::LoopType::Restart)
        .SetTarget(&gameObject());
}

void Pencil::OnDisable() {
    fingerDown_.Reset();
    fingerUp_.Reset();
    seq.Pause();
}

void Pencil::OnFingerDown(const engine::Finger&) {}

void Pencil::OnFingerUp(const engine::Finger&) { seq.Pause(); }
