#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class SliceFlash;
namespace engine {
class LineRenderer;
struct Finger;
}  // namespace engine

// Turns a swipe into a straight cut line on the gameplay plane: while the
// finger is down it shows the line from the press point to the finger, the
// hand icon at its end and the flash's knife at its start; when the finger
// lifts it collects every sliceable shape the straight line crosses and hands
// the line and that list to the flash, which flies along it and raises the cuts.
class SliceBoard : public engine::Component {
public:
    // One thing crossed by a cut line.
    struct SliceableInfo {
        engine::ObjectRef Sliceable;  // the scene object of the crossed shape
        glm::vec3 HitPoint{0.0f};     // where the line enters that shape (world)
    };
    // One finished swipe.
    struct SliceInfo {
        glm::vec3 LineStartPosition{0.0f};
        glm::vec3 LineEndPosition{0.0f};
        // In the order the physics query returned them: not sorted by distance.
        std::vector<SliceableInfo> SliceableInfos;
    };
    // One cut to perform: what OnSliceableReached carries, as a SliceDetail*
    // that is valid for the time of the call.
    struct SliceDetail {
        glm::vec3 LineStartPosition{0.0f};
        glm::vec3 LineEndPosition{0.0f};
        SliceBoard::SliceableInfo SliceableInfo;
    };

    static constexpr float RAY_LENGTH = 200.0f;
    static constexpr float HAND_HIDE_DELAY = 0.5f;

    engine::Ref<engine::LineRenderer> m_Line;
    int m_RayCastLayers = 0;      // layer mask: the swipe surface the pointer ray may hit
    int m_LayerForSliceable = 0;  // layer mask: the shapes a cut line collects
    engine::ObjectRef m_HandSprite;
    engine::Ref<SliceFlash> m_Flash;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    // Everything on the m_LayerForSliceable layers that the line from `start`
    // to `end`, flattened onto z = 0, crosses: one entry per shape, at its
    // entry point. A shape that holds the line's start is not crossed.
    SliceInfo CollectSliceables(const glm::vec3& start, const glm::vec3& end) const;

    bool isFingerDown() const { return m_IsFingerDown; }
    const glm::vec3& lineStartPosition() const { return m_LineStartPosition; }
    const glm::vec3& lineEndPosition() const { return m_LineEndPosition; }

    template <class F>
    static void Reflect(F& f) {
        f("m_Line", &SliceBoard::m_Line);
        f("m_RayCastLayers", &SliceBoard::m_RayCastLayers);
        f("m_LayerForSliceable", &SliceBoard::m_LayerForSliceable);
        f("m_HandSprite", &SliceBoard::m_HandSprite);
        f("m_Flash", &SliceBoard::m_Flash);
    }

private:
    // The pointer ray against the swipe surface.
    bool PointerOnSurface(glm::vec3& point) const;
    engine::Routine DisableHandAfter(float time);

    bool m_IsFingerDown = false;
    glm::vec3 m_LineStartPosition{0.0f};
    glm::vec3 m_LineEndPosition{0.0f};
    engine::Subscription fingerDown_, fingerUp_;
};
