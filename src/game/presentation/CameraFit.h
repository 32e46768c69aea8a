#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/PlaneFraming.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

// Frames the level for the window on the camera it sits on. The scene places
// that camera for the design screen; once the level is built its play bounds
// (see PlayBoundsOf) come in, and the camera's rest pose is solved by
// engine::PlaneFraming: at least the design view on screen, uniformly
// scaled, and the play bounds clear of the interface's top and bottom bands
// and of the safe area. The camera's object is moved to that rest pose then,
// and again whenever the window changes shape or the safe area changes; a
// shake only moves the drawn view about it. A rotated camera is left as placed.
class CameraFit : public engine::Component {
public:
    glm::vec2 m_DesignScreen{540.0f, 960.0f};  // pixels
    float m_Margin = 0.75f;                    // world units added around the play bounds
    // Reference pixels of m_Canvas along its top and bottom edges where the
    // interface's bars sit: the play bounds stay out of them.
    float m_TopBand = 0.0f;
    float m_BottomBand = 0.0f;
    engine::Ref<engine::Canvas> m_Canvas;

    template <class F>
    static void Reflect(F& f) {
        f("m_DesignScreen", &CameraFit::m_DesignScreen);
        f("m_Margin", &CameraFit::m_Margin);
        f("m_TopBand", &CameraFit::m_TopBand);
        f("m_BottomBand", &CameraFit::m_BottomBand);
        f("m_Canvas", &CameraFit::m_Canvas);
    }

    void Awake() override;
    void LateUpdate() override;

    // The level's extent on the plane, margin not included; the camera moves
    // to its rest pose for it at once.
    void SetPlayBounds(const engine::PlaneRect& bounds);
    const std::optional<engine::PlaneRect>& playBounds() const { return m_PlayBounds; }
    // Where the camera's object rests now, and where the scene put it.
    glm::vec3 restPosition() const { return m_RestPosition; }
    glm::vec3 designPosition() const { return m_DesignPosition; }
    // The framing problem for the current window, as Fit solves it.
    engine::PlaneFraming Framing() const;

    // The plane extent of everything under `root` that takes part in play:
    // the shapes of its colliders that are not triggers and the meshes of
    // its renderers, on active objects. Empty when there are none.
    static engine::PlaneRect PlayBoundsOf(const engine::GameObject& root);
    // The fit on the main camera, if it has one.
    static CameraFit* OnMainCamera();

private:
    void Fit();

    glm::vec3 m_DesignPosition{0.0f};
    glm::vec3 m_RestPosition{0.0f};
    std::optional<engine::PlaneRect> m_PlayBounds;
    // What the last fit was made for.
    glm::ivec2 m_FittedScreen{0};
    glm::vec4 m_FittedSafeArea{0.0f};
    float m_FittedCanvasScale = 0.0f;
};
