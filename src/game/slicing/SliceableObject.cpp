/*
 * Sorts out what a cut leaves behind, and answers hard contacts with haptics and camera shake.
 * CreatePieces lets the base class make the two pieces, moves rope markers to their proper side,
 * and starts CheckForHinge, which settles the hinges one frame later. That decision rests on
 * AnchorPosition and DistanceToShape: a hinge stays with the piece whose shape is nearer its
 * anchor. Contacts take a separate path through OnCollisionEnter, where m_CanPlayImpactHaptik
 * spaces out the light haptics.
 */
#include "slicing/SliceableObject.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "levels/GameController.h"
#include "presentation/CameraShaker.h"
#include "presentation/SoundManager.h"
#include "ropes/RopeAttachTarget.h"

namespace {

// What a piece that lets go of its hinge keeps: it falls in the gameplay plane.
constexpr engine::RigidbodyConstraints kFallingConstraints = engine::RigidbodyConstraints::FreezePositionZ |
                                                             engine::RigidbodyConstraints::FreezeRotationX |
                                                             engine::RigidbodyConstraints::FreezeRotationY;

std::string Format(const glm::vec3& v) {
    char text[96];
    // The size limit makes snprintf shorten very large values instead of writing past the buffer.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

std::string Format(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", f);
    return text;
}

// The joint is destroyed at once, so callers must not use its pointer afterwards.
void RemoveJoint(engine::HingeJoint* joint) { joint->runtime().DestroyImmediate(joint); }

void LetFall(engine::GameObject& piece) {
    if (auto* rb = piece.GetComponent<engine::Rigidbody>()) rb->SetConstraints(kFallingConstraints);
}

// A rope's end marker belongs to the piece it lies on. The copy carries a
// copy of every marker: where the marker lies on the negative side that copy
// goes; where it lies on the positive side the marker itself moves over to the
// positive piece (a rope may already hold it), holding on to that piece now,
// and the copy goes.
void KeepMarkersOnTheirSide(engine::GameObject& negative, engine::GameObject& positive, const engine::SliceCut& cut) {
    std::vector<RopeAttachTarget*> own = negative.GetComponentsInChildren<RopeAttachTarget>(true);
    std::vector<RopeAttachTarget*> copies = positive.GetComponentsInChildren<RopeAttachTarget>(true);
    // Markers are paired by index, which holds only while both pieces list them in the same order.
    // Unequal counts mean the pairs cannot be trusted, so everything is left where it is.
    if (own.size() != copies.size()) return;
    engine::Runtime& rt = negative.runtime();
    engine::Rigidbody* negativeBody = negative.GetComponent<engine::Rigidbody>();
    engine::Rigidbody* positiveBody = positive.GetComponent<engine::Rigidbody>();
    for (size_t i = 0; i < own.size(); ++i) {
        engine::GameObject& marker = own[i]->gameObject();
        engine::GameObject& copy = copies[i]->gameObject();
        // A marker that is the piece itself can be neither moved under the other piece nor
        // destroyed without losing the piece.
        if (&marker == &negative || &copy == &positive) continue;
        const glm::vec3 at = marker.transform().position();
        // The sign of the dot product gives the side. With the plane through (0, 1, 0) and normal
        // (0, 1, 0), a marker at (2, 3, 0) gives 2 and goes to the positive piece; one lying
        // exactly on the plane gives 0 and stays.
        if (glm::dot(at - cut.planePoint, cut.planeNormal) > 0.0f) {
            // Takes the copy's place in the hierarchy, so this must come before the copy is
            // destroyed.
            marker.transform().SetParent(copy.transform().parent(), /*worldPositionStays=*/true);
            for (engine::HingeJoint* j : marker.GetComponents<engine::HingeJoint>())
                if (negativeBody && j->connectedBody() == negativeBody) j->SetConnectedBody(positiveBody);
        }
        rt.DestroyImmediate(&copy);
    }
}

}  // namespace

engine::SlicedPieces SliceableObject::CreatePieces(const engine::SliceCut& cut) {
    engine::SlicedPieces pieces = engine::SliceableBase::CreatePieces(cut);
    if (pieces.negative && pieces.positive) KeepMarkersOnTheirSide(*pieces.negative, *pieces.positive, cut);
    // Passes references, not pointers, because either piece may be destroyed before the routine
    // resumes.
    StartCoroutine(CheckForHinge(pieces.negative ? pieces.negative->ref() : engine::ObjectRef{},
                                 pieces.positive ? pieces.positive->ref() : engine::ObjectRef{}));
    if (pieces.positive)
        if (auto* rb = pieces.positive->GetComponent<engine::Rigidbody>()) rb->SetKinematic(false);
    if (pieces.negative)
        if (auto* rb = pieces.negative->GetComponent<engine::Rigidbody>()) rb->SetKinematic(false);
    SoundManager::Instance()->PlayAudio(Sounds::SliceSound, false);
    return pieces;
}

float SliceableObject::DistanceToShape(const engine::GameObject& piece, const glm::vec3& anchor) {
    std::vector<engine::Collider*> shapes = SliceableBase::SolidShapes(piece);
    if (shapes.empty()) shapes = piece.GetComponents<engine::Collider>();
    // With no collider at all only x and y count: an anchor at (0, 3, 0) is 3 from a piece at (0,
    // 0, 5).
    if (shapes.empty()) return glm::distance(glm::vec2(anchor), glm::vec2(piece.transform().position()));
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Collider* c : shapes) best = std::min(best, glm::distance(anchor, c->ClosestPoint(anchor)));
    return best;
}

glm::vec3 SliceableObject::AnchorPosition(const engine::HingeJoint& joint) {
    if (const engine::Rigidbody* anchor = joint.connectedBody()) return anchor->transform().position();
    return joint.connectedWorldAnchor();
}

void SliceableObject::KeepNearerOfTwo(engine::GameObject& piece, bool log) {
    std::vector<engine::HingeJoint*> joints = piece.GetComponents<engine::HingeJoint>();
    HW_ASSERT(joints.size() == 2, "only a piece on two hinges chooses between them");
    const glm::vec3 a1 = AnchorPosition(*joints[0]);
    const glm::vec3 a2 = AnchorPosition(*joints[1]);
    const float d1 = DistanceToShape(piece, a1);
    const float d2 = DistanceToShape(piece, a2);
    if (log) engine::Log::Info(Format(a1) + " " + Format(d1) + " " + Format(a2) + " " + Format(d2));
    // Distances of 0.4 and 1.2 remove the second joint. Equal distances fail the test and remove
    // the first.
    RemoveJoint(d1 < d2 ? joints[1] : joints[0]);
}

engine::Routine SliceableObject::CheckForHinge(engine::ObjectRef negative, engine::ObjectRef positive) {
    co_await engine::NextFrame{};
    engine::GameObject* neg = negative.get();
    engine::GameObject* pos = positive.get();
    if (neg && pos) {
        std::vector<engine::HingeJoint*> n = neg->GetComponents<engine::HingeJoint>();
        std::vector<engine::HingeJoint*> p = pos->GetComponents<engine::HingeJoint>();
        // One hinge on each piece: both are measured against the same anchor and only the nearer
        // keeps its joint. On a tie the positive piece keeps it, since the negative one must be
        // strictly nearer.
        if (n.size() == 1 && p.size() == 1) {
            const glm::vec3 anchor = AnchorPosition(*n[0]);
            if (DistanceToShape(*neg, anchor) < DistanceToShape(*pos, anchor)) {
                RemoveJoint(p[0]);
                LetFall(*pos);
            } else {
                RemoveJoint(n[0]);
                LetFall(*neg);
            }
        } else {
            // Each piece chooses for itself. With anchors at x = -2 and x = 2, one unit above a
            // block cut at x = 0, the left part is 1 from the left anchor and about 2.24 from the
            // right, so it keeps the left; the right part mirrors this.
            if (n.size() == 2) KeepNearerOfTwo(*neg, false);
            if (p.size() == 2) KeepNearerOfTwo(*pos, true);
        }
    }
    // Outside the check above, so it plays even when a piece has gone during the wait.
    GameController::Instance()->PlayHaptic(HapticKind::HeavyImpact);
}

void SliceableObject::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Head")) return;
    const engine::Rigidbody* rb = gameObject().GetComponent<engine::Rigidbody>();
    if (!rb) return;
    const float j = glm::length(collision.impulse);
    // Tested before the haptic flag, so a heavy landing shakes the camera even while haptics are
    // paused. It uses the plain impulse, whatever the prop's mass.
    if (j >= HEAVY_LANDING_IMPULSE) CameraShaker::ShakeForImpact();
    if (!m_CanPlayImpactHaptik) return;
    const float m = rb->mass();
    const float dt = engine::Time::fixedDeltaTime();
    // Impulse over mass and step time is the acceleration given. With mass 2 and a step of 0.02 s,
    // an impulse of 5 gives 125 and passes, while 3 gives 75 and does not. The first test prevents
    // a division by zero, and the negated forms also turn away NaN.
    if (!(m * dt > 0.0f) || !(j / (m * dt) > IMPACT_ACCELERATION)) return;
    m_CanPlayImpactHaptik = false;
    StartCoroutine(ClearImpactVibrationFlagAfter(IMPACT_HAPTIC_INTERVAL));
    GameController::Instance()->PlayHaptic(HapticKind::LightImpact);
}

engine::Routine SliceableObject::ClearImpactVibrationFlagAfter(float time) {
    co_await engine::WaitForSeconds{time};
    m_CanPlayImpactHaptik = true;
}
