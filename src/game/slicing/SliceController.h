#pragma once
#include <any>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// Performs the cuts: for each thing the flying blade reaches, builds the
// cutting plane from the swipe line and either cuts a sliceable prop with the
// slicer or cuts a rope at the crossing point. A scene that offers slicing
// holds one controller: every controller answers every event.
class SliceController : public engine::Component {
public:
    // A plane through a, b and c: it holds the swipe line and the depth axis.
    struct CuttingPlane {
        glm::vec3 a{0.0f}, b{0.0f}, c{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;  // -(normal . a)
    };
    // The plane of a swipe from `start` to `end`: its normal points to +x
    // (to +y for a level swipe to the right, to -y for one to the left), the
    // same for a swipe drawn either way along one line.
    static CuttingPlane PlaneOf(const glm::vec3& start, const glm::vec3& end);

    int m_LayerForSliceable = 0;  // layer mask of the all-at-once path

    void OnEnable() override;
    void OnDisable() override;

    // `data` is a SliceBoard::SliceDetail*: the one thing the blade reached.
    void OnSliceableReached(const std::any& data);
    // `data` is a SliceBoard::SliceInfo*: cuts everything on the line at once.
    // Nothing in the game raises this event.
    void OnSlicePointsDetermined(const std::any& data);

    const CuttingPlane& lastPlane() const { return m_Plane; }
    const glm::vec3& sliceStartPos() const { return m_SliceStartPos; }
    const glm::vec3& sliceEndPos() const { return m_SliceEndPos; }

    template <class F>
    static void Reflect(F& f) {
        f("m_LayerForSliceable", &SliceController::m_LayerForSliceable);
    }

private:
    void SetPlane(const glm::vec3& start, const glm::vec3& end);

    glm::vec3 m_SliceStartPos{0.0f};
    glm::vec3 m_SliceEndPos{0.0f};
    CuttingPlane m_Plane;
    engine::Subscription pointsDetermined_, sliceableReached_;
};
