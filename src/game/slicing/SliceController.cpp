/*
 * Answers two slicing events by turning the swipe line they carry into a cutting plane and
 * applying it to what was hit. One handler deals with a single object already found by the sender;
 * the other casts the line itself and cuts each hit in turn. Both store the line and plane through
 * SetPlane first, then prefer a sliceable component over a rope hook on the same object.
 */
#include "slicing/SliceController.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/slicer/SliceableBase.h"
#include "framework/EventManager.h"
#include "presentation/ParticleManager.h"
#include "ropes/HingeRopeHook.h"
#include "slicing/SliceBoard.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

SliceController::CuttingPlane SliceController::PlaneOf(const glm::vec3& start, const glm::vec3& end) {
    CuttingPlane p;
    const glm::vec3 deep = end + glm::vec3(0.0f, 0.0f, 10.0f);
    p.a = start;
    // The order of b and c flips with the vertical direction, so the cross product keeps its sign.
    // From (0,0,0) up to (1,2,0) it gives (20,-10,0), and the same line drawn downward also gives
    // (20,-10,0).
    if (start.y < end.y) {  // upward
        p.b = end;
        p.c = deep;
    } else {  // downward or level
        p.b = deep;
        p.c = end;
    }
    const glm::vec3 n = glm::cross(p.b - p.a, p.c - p.a);
    const float length = glm::length(n);
    // A swipe with no extent in x and y spans no plane; the zero normal avoids a division by zero.
    p.normal = length > 0.0f ? n / length : glm::vec3(0.0f);
    p.distance = -glm::dot(p.normal, p.a);
    return p;
}

void SliceController::OnEnable() {
    pointsDetermined_ = EventManager::StartListening(Events::OnSlicePointsDetermined,
                                                     [this](const std::any& d) { OnSlicePointsDetermined(d); });
    sliceableReached_ = EventManager::StartListening(Events::OnSliceableReached,
                                                     [this](const std::any& d) { OnSliceableReached(d); });
}

void SliceController::OnDisable() {
    // The listeners capture this, so they must be removed with the handles kept from OnEnable.
    EventManager::StopListening(Events::OnSlicePointsDetermined, pointsDetermined_);
    EventManager::StopListening(Events::OnSliceableReached, sliceableReached_);
}

void SliceController::SetPlane(const glm::vec3& start, const glm::vec3& end) {
    m_SliceStartPos = start;
    m_SliceEndPos = end;
    m_Plane = PlaneOf(start, end);
}

void SliceController::OnSliceableReached(const std::any& data) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing; the payload
    // must be exactly a non-const SliceDetail*.
    SliceBoard::SliceDetail* const* payload = std::any_cast<SliceBoard::SliceDetail*>(&data);
    HW_ASSERT(payload && *payload, "OnSliceableReached carries the SliceBoard::SliceDetail of the thing reached");
    const SliceBoard::SliceDetail& detail = **payload;
    // Set before the object is checked, so lastPlane() follows the swipe even when the target is
    // already gone.
    SetPlane(detail.LineStartPosition, detail.LineEndPosition);
    engine::GameObject* object = detail.SliceableInfo.Sliceable.get();
    if (!object) return;
    const glm::vec3 hit = detail.SliceableInfo.HitPoint;
    // Only the hit shape's own object counts, not its parents.
    if (auto* sliceable = object->GetComponent<engine::SliceableBase>()) {
        ParticleManager::Instance()->PlayParticle(Particles::Slice, hit);
        sliceable->Slice(m_Plane.a, m_Plane.normal);
    } else if (auto* rope = object->GetComponent<HingeRopeHook>()) {
        rope->BreakRope(hit);
    }
}

void SliceController::OnSlicePointsDetermined(const std::any& data) {
    SliceBoard::SliceInfo* const* payload = std::any_cast<SliceBoard::SliceInfo*>(&data);
    HW_ASSERT(payload && *payload, "OnSlicePointsDetermined carries the SliceBoard::SliceInfo of a swipe");
    const SliceBoard::SliceInfo& info = **payload;
    SetPlane(info.LineStartPosition, info.LineEndPosition);
    const glm::vec2 s(info.LineStartPosition), e(info.LineEndPosition);
    const float length = glm::distance(s, e);
    // Without length the plane's normal is zero too, so nothing may be cut with it.
    if (!(length > 0.0f)) return;
    const auto hits = engine::Physics::RaycastAll2D(s, e - s, length, static_cast<uint32_t>(m_LayerForSliceable),
                                                    /*sorted=*/false);
    // Hits come unsorted, so cuts must not depend on their order along the line.
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* object = hit.gameObject();
        if (!object) continue;
        engine::Log::Info(std::string(object->tag()));
        if (auto* sliceable = object->GetComponent<engine::SliceableBase>())
            sliceable->Slice(m_Plane.a, m_Plane.normal);
        else if (auto* rope = object->GetComponent<HingeRopeHook>())
            rope->BreakRope(hit.point);
    }
}
