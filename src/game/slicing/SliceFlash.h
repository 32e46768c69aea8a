#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "slicing/SliceBoard.h"

namespace engine {
class Collider;
class MeshRenderer;
class TrailRenderer;
}  // namespace engine

// The blade. During a drag it shows the knife at the swipe's start, aimed at
// the finger; when the swipe ends it flies along the line in FLIGHT_TIME,
// leaving a trail, and raises OnSliceableReached for each crossed thing as it
// comes within REACH of it, so that cuts follow the blade along its path.
// While flying it sprays slice particles where it touches sliceable props.
class SliceFlash : public engine::Component {
public:
    static constexpr float FLIGHT_TIME = 0.3f;
    static constexpr float REACH = 1.5f;
    static constexpr int SLICEABLE_LAYER = 13;
    static constexpr float PARTICLE_INTERVAL = 0.05f;

    engine::ObjectRef m_Knife;

    void Start() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerStay(engine::Collider& other) override;

    // The knife at `startPos`, looking at `endPos` with +z as its up.
    void Peep(const glm::vec3& startPos, const glm::vec3& endPos);
    // Flattens the record's line onto z = 0 (in the record itself) and starts
    // a flight along it. A flight already under way goes on: each flight
    // raises each scene object at most once.
    void HandleFlash(SliceBoard::SliceInfo& sliceInfo);

    bool isEnabled() const { return m_IsEnabled; }
    bool canPlayParticle() const { return m_CanPlayparticle; }
    // The scene objects the latest flight has raised so far.
    const std::vector<engine::HandleId>& handledSliceables() const { return *m_HandledSliceables; }

    template <class F>
    static void Reflect(F& f) {
        f("m_Knife", &SliceFlash::m_Knife);
    }

private:
    using Handled = std::vector<engine::HandleId>;
    void OnFlightStep(const SliceBoard::SliceInfo& flight, Handled& handled);
    void OnFlightComplete();
    void SprayOn(const engine::GameObject& other);
    engine::Routine CanPlayParticleAfter(float time);

    bool m_IsEnabled = false;
    bool m_CanPlayparticle = true;
    // Each flight keeps its own set; this one is the latest flight's.
    std::shared_ptr<Handled> m_HandledSliceables = std::make_shared<Handled>();
    engine::Ref<engine::TrailRenderer> trail_;
    engine::Ref<engine::MeshRenderer> mesh_;
    engine::Ref<engine::Collider> sphere_;
};
