#pragma once
#include <any>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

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

// Turns the finger's path into strokes: samples the finger that began the
// stroke on the drawing surface where it touches, every physics step and where
// it lifts; refuses points behind obstacles (the stroke's end flashes and a
// knock sounds where an obstacle stops it); charges the ink meter; keeps the
// stroke's points and shows them on a line; and when the stroke ends hands them
// to the node spawner as a spline (a stroke too short for a chain gives its ink
// back). Only the part of the screen that shows the level is drawn on: nothing
// is taken off the window, over the interface or over the heads-up areas.
// Other fingers touching while a stroke is drawn are ignored.
class DrawingBoard : public engine::Component {
public:
    static constexpr int DRAWING_SURFACE_LAYER = 12;
    static constexpr float MIN_POINT_SPACING = 0.1f;
    static constexpr float RAY_LENGTH = 200.0f;
    // Line of sight to a candidate point stops this short of it: an obstacle
    // closer to the point than that does not hide it.
    static constexpr float SIGHT_CLEARANCE = 0.05f;
    // No point accepted yet in this stroke.
    static constexpr glm::vec3 NO_POINT{100.0f, 100.0f, 100.0f};

    int m_BoardLayer = 0;
    int m_PointToPointLayer = 0;
    engine::Ref<engine::LineRenderer> m_Line;
    engine::Ref<engine::Spline> m_BoardSpline;
    engine::Ref<NodeSpawner> m_NodeSpawner;
    engine::ObjectRef m_HandSprite;
    engine::Ref<InkBar> m_InkBar;
    // Heads-up areas of the screen (each object's rect and its children's)
    // that no stroke begins on or draws over, although they take no touches.
    std::vector<engine::ObjectRef> m_InterfaceAreas;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void OnGameOver(const std::any& data);
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void Draw();
    void EndDrawing();
    void BuildBoardSpline();
    // Whether `to` can be seen in a straight line from `from` in the gameplay
    // plane, past nothing on the point-to-point layers.
    bool IsInSight(const glm::vec3& from, const glm::vec3& to) const;
    // Whether a screen point shows the level to draw on: on the window, not
    // over the interface and not over a heads-up area.
    bool IsOnDrawingArea(glm::vec2 screen) const;

    float lineLength() const { return m_LineLength; }
    bool isFingerDown() const { return m_IsFingerDown; }
    // The finger that began the open (or last) stroke.
    int strokeFinger() const { return m_StrokeFinger; }
    // The points of the open (or last) stroke, first to last.
    const std::vector<glm::vec3>& stroke() const { return m_Stroke; }
    bool isHittingABarrier() const { return m_IsHittingABarrier; }
    // Times an obstacle has stopped a stroke in this level.
    int strokeStops() const { return m_StrokeStops; }

    template <class F>
    static void Reflect(F& f) {
        f("m_BoardLayer", &DrawingBoard::m_BoardLayer);
        f("m_PointToPointLayer", &DrawingBoard::m_PointToPointLayer);
        f("m_Line", &DrawingBoard::m_Line);
        f("m_BoardSpline", &DrawingBoard::m_BoardSpline);
        f("m_NodeSpawner", &DrawingBoard::m_NodeSpawner);
        f("m_HandSprite", &DrawingBoard::m_HandSprite);
        f("m_InkBar", &DrawingBoard::m_InkBar);
        f("m_InterfaceAreas", &DrawingBoard::m_InterfaceAreas);
    }

private:
    engine::Routine DisableHandAfter(float time);
    engine::Routine ClearHapticSignalAfter(float time);
    // The stroke's finger is still on the screen (it may have been lifted
    // over the interface, which leaves the stroke open).
    bool IsStrokeFingerOnScreen() const;
    void ShowStroke();
    // One look at the finger at a screen point: takes the point into the
    // stroke when it is legible and far enough from the last one.
    void SampleAt(glm::vec2 screen);
    // An obstacle has just stopped the stroke at its last accepted point.
    void OnStrokeStopped();

    bool m_CanEndDrawing = false;
    std::vector<glm::vec3> m_Stroke;
    int m_StrokeFinger = 0;
    glm::vec3 m_LastPoint{0.0f};
    float m_LineLength = 0.0f;
    float m_StrokeStartLength = 0.0f;  // m_LineLength when the open stroke began
    glm::vec3 m_LastLegibleDrawPoint = NO_POINT;
    bool m_IsFingerDown = false;
    bool m_ShouldPlayHaptic = true;
    bool m_IsHittingABarrier = false;
    bool m_IsGameOver = false;
    int m_StrokeStops = 0;
    engine::Subscription gameOver_, fingerDown_, fingerUp_;
};
