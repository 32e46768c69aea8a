/*
 * Solves where the camera must rest so that the level's play bounds fit the window. SetPlayBounds
 * stores the bounds and fits at once; until it has been called, LateUpdate does nothing. After
 * that LateUpdate compares the screen, safe area and canvas scale with those of the last fit, and
 * fits again when one differs.
 */
#include "presentation/CameraFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

// The scene's position is taken before any fit moves the object. Each solve starts from it and not
// from the last result, so repeated fits do not add up.
void CameraFit::Awake() {
    m_DesignPosition = transform().position();
    m_RestPosition = m_DesignPosition;
}

engine::PlaneFraming CameraFit::Framing() const {
    engine::PlaneFraming f;
    f.designPosition = m_DesignPosition;
    if (const auto* camera = gameObject().GetComponent<engine::Camera>()) f.fieldOfView = camera->fieldOfView;
    f.designScreen = m_DesignScreen;
    // A window reported as 0 pixels wide or high counts as 1.
    f.screen = {static_cast<float>(std::max(engine::Screen::width(), 1)),
                static_cast<float>(std::max(engine::Screen::height(), 1))};
    f.safeArea = engine::Screen::safeArea();
    const engine::Canvas* canvas = m_Canvas.get();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The bands are in canvas reference pixels, so the scale turns them into screen pixels: a band
    // of 100 at scale 1.5 takes 150, on top of the safe area.
    f.playInsets = f.safeArea + glm::vec4(m_TopBand * scale, m_BottomBand * scale, 0.0f, 0.0f);
    const float designScale = canvas ? canvas->ScaleFactorFor(m_DesignScreen) : 1.0f;
    f.designPlayInsets = glm::vec4(m_TopBand * designScale, m_BottomBand * designScale, 0.0f, 0.0f);
    if (m_PlayBounds) f.playBounds = m_PlayBounds->Grown(std::max(m_Margin, 0.0f));
    return f;
}

void CameraFit::Fit() {
    const engine::Canvas* canvas = m_Canvas.get();
    // These are stored before the rotation test, so that a rotated camera does not send LateUpdate
    // back here every frame.
    m_FittedScreen = {engine::Screen::width(), engine::Screen::height()};
    m_FittedSafeArea = engine::Screen::safeArea();
    m_FittedCanvasScale = canvas ? canvas->scaleFactor() : 0.0f;
    // A camera turned away from the plane's normal keeps the scene's pose.
    if (transform().rotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return;
    m_RestPosition = Framing().Solve();
    if (transform().position() != m_RestPosition) transform().SetPosition(m_RestPosition);
}

void CameraFit::SetPlayBounds(const engine::PlaneRect& bounds) {
    m_PlayBounds = bounds;
    Fit();
}

void CameraFit::LateUpdate() {
    if (!m_PlayBounds) return;
    const engine::Canvas* canvas = m_Canvas.get();
    // A missing canvas counts as scale 0 here and in Fit, so it does not cause a new fit by
    // itself.
    if (m_FittedScreen != glm::ivec2(engine::Screen::width(), engine::Screen::height()) ||
        m_FittedSafeArea != engine::Screen::safeArea() ||
        m_FittedCanvasScale != (canvas ? canvas->scaleFactor() : 0.0f))
        Fit();
}

// Grows one box over x and y and drops z: bounds from (0, 0) to (2, 1) and from (-1, 0) to (1, 3)
// give (-1, 0) to (2, 3).
engine::PlaneRect CameraFit::PlayBoundsOf(const engine::GameObject& root) {
    engine::PlaneRect box;
    auto add = [&box](const engine::Bounds& b) {
        box.min = glm::min(box.min, glm::vec2(b.min));
        box.max = glm::max(box.max, glm::vec2(b.max));
    };
    for (const engine::Collider* c : root.GetComponentsInChildren<engine::Collider>())
        if (c->isActiveAndEnabled() && !c->isTrigger()) add(c->ShapeBounds());
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->isActiveAndEnabled() && r->mesh()) add(r->worldBounds());
    return box;
}

CameraFit* CameraFit::OnMainCamera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject().GetComponent<CameraFit>() : nullptr;
}
