#pragma once
#include <any>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/EventManager.h"

class InkBar;
class NodeSpawner;
namespace engine {
class LineRenderer;
class Spline;
struct Finger;
}  // namespace engine

// Turns the finger's path into strokes: samples the pointer on the drawing
// surface every physics step, refuses points behind obstacles, charges the
// ink meter, shows the stroke, and when the stroke ends hands it to the node
// spawner as a spline.
class DrawingBoard : public engine::Component {
public:
    static constexpr int DRAWING_SURFACE_LAYER = 12;
    static constexpr int MARKER_LAYER = 15;
    static constexpr float MIN_POINT_SPACING = 0.1f;
    static constexpr float RAY_LENGTH = 200.0f;
    // No point accepted yet in this stroke.
    static constexpr glm::vec3 NO_POINT{100.0f, 100.0f, 100.0f};

    int m_BoardLayer = 0;
    int m_PointToPointLayer = 0;
    engine::Ref<engine::LineRenderer> m_Line;
    engine::Ref<engine::Spline> m_BoardSpline;
    engine::Ref<NodeSpawner> m_NodeSpawner;
    engine::ObjectRef m_HandSprite;
    engine::Ref<InkBar> m_InkBar;
    engine::ObjectRef m_PossibleLegiblePointMarker;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void OnGameOver(const std::any& data);
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void Draw();
    void EndDrawing();
    void BuildBoardSpline();

    float lineLength() const { return m_LineLength; }
    bool isFingerDown() const { return m_IsFingerDown; }
    bool isHittingABarrier() const { return m_IsHittingABarrier; }

    template <class F>
    static void Reflect(F& f) {
        f("m_BoardLayer", &DrawingBoard::m_BoardLayer);
        f("m_PointToPointLayer", &DrawingBoard::m_PointToPointLayer);
        f("m_Line", &DrawingBoard::m_Line);
        f("m_BoardSpline", &DrawingBoard::m_BoardSpline);
        f("m_NodeSpawner", &DrawingBoard::m_NodeSpawner);
        f("m_HandSprite", &DrawingBoard::m_HandSprite);
        f("m_InkBar", &DrawingBoard::m_InkBar);
        f("m_PossibleLegiblePointMarker", &DrawingBoard::m_PossibleLegiblePointMarker);
    }

private:
    engine::Routine DisableHandAfter(float time);
    engine::Routine ClearHapticSignalAfter(float time);

    bool m_CanEndDrawing = false;
    glm::vec3 m_LastPoint{0.0f};
    float m_LineLength = 0.0f;
    glm::vec3 m_LastLegibleDrawPoint = NO_POINT;
    bool m_IsFingerDown = false;
    bool m_ShouldPlayHaptic = true;
    bool m_IsHittingABarrier = false;
    bool m_IsGameOver = false;
    engine::Subscription gameOver_, fingerDown_, fingerUp_;
};
