#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/slicer/SliceableBase.h"

namespace engine {
class GameObject;
class HingeJoint;
}  // namespace engine

// A sliceable prop. When a cut has made its two pieces it frees both to
// physics, plays the slice sound and, one frame later, decides which piece
// keeps the prop's hinges: a block on one hinge drops the part cut off and
// the part nearer the anchor keeps hanging; a block on two hinges becomes two
// parts, each on the hinge nearer to it. Something striking the prop hard
// gives a light haptic, at most every IMPACT_HAPTIC_INTERVAL seconds; a
// piece landing with an impulse of HEAVY_LANDING_IMPULSE or more (a heavy
// block falling onto the ground) shakes the camera too.
//
// The prop carries a Rigidbody, a collision shape on its own scene object,
// this component and, when it hangs, one or two HingeJoints whose connected
// bodies are the anchors it hangs from. A rope's end marker (a child with a
// RopeAttachTarget) goes with the piece it lies on; the other piece's copy
// of it goes away.
class SliceableObject : public engine::SliceableBase {
public:
    // World units per second squared a contact must give the prop for a haptic.
    static constexpr float IMPACT_ACCELERATION = 100.0f;
    static constexpr float IMPACT_HAPTIC_INTERVAL = 0.2f;
    // N s a single contact must carry to shake the camera.
    static constexpr float HEAVY_LANDING_IMPULSE = 20.0f;

    template <class F>
    static void Reflect(F& f) {
        engine::SliceableBase::Reflect(f);
    }

    void OnCollisionEnter(const engine::Collision& collision) override;

    bool canPlayImpactHaptik() const { return m_CanPlayImpactHaptik; }

    // Distance from `anchor` to the nearest point of the piece's collision
    // shape (to the piece's position when it has none), in the gameplay plane.
    static float DistanceToShape(const engine::GameObject& piece, const glm::vec3& anchor);
    // Where a hinge's anchor is: its connected body's scene object, or its
    // fixed point in the world when it hangs from nothing.
    static glm::vec3 AnchorPosition(const engine::HingeJoint& joint);

protected:
    engine::SlicedPieces CreatePieces(const engine::SliceCut& cut) override;

private:
    engine::Routine CheckForHinge(engine::ObjectRef negative, engine::ObjectRef positive);
    engine::Routine ClearImpactVibrationFlagAfter(float time);
    // Of a piece on two hinges, removes the one whose anchor is farther;
    // ties remove the first. `log` writes the two anchors and distances first.
    static void KeepNearerOfTwo(engine::GameObject& piece, bool log);

    bool m_CanPlayImpactHaptik = true;
};
