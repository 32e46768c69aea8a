/*
 * Feeds the scripted actions that are due into the input system before each frame. next_ marks the
 * first action not yet taken, and lastScreen_ carries the last pointer position from one action,
 * or frame, to the next.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/UiButton.h"
#include "engine/gui/UiRect.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

void ScriptPlayer::BeforeFrame(engine::InputSystem& input, double dt, std::optional<double> sceneTime) {
    if (!sceneTime) return;
    const double upcoming = *sceneTime + dt;
    // The small margin absorbs rounding: 0.7 + 0.1 comes out just under 0.8, and an action at 0.8
    // would otherwise slip a frame. The loop stops at the first action not yet due, so the list
    // must be in time order.
    while (next_ < script_.actions.size() && script_.actions[next_].t <= upcoming + 1e-9) {
        // The index moves on first, so an action skipped with a warning is not tried again.
        const auto& a = script_.actions[next_++];
        if (a.kind == InputScript::Action::Kind::Click) {
            engine::UiButton* button = engine::UiButton::Find(a.button);
            if (!button) {
                engine::Log::Warning("input script: no button \"" + a.button + "\" to click at " + std::to_string(a.t) + " s");
                continue;
            }
            // A real tap at the middle of the button, so the interface sees the finger.
            glm::vec2 at{0.0f};
            if (auto* rect = button->gameObject().GetComponent<engine::UiRect>()) {
                const glm::vec4 r = rect->screenRect();
                // With x 100 and width 80 the tap lands at 140.
                at = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
            }
            input.Push({engine::InputEvent::Type::Down, 9, at, false});
            input.Push({engine::InputEvent::Type::Up, 9, at, false});
            continue;
        }
        if (a.kind == InputScript::Action::Kind::Key) {
            engine::InputEvent key;
            key.type = engine::InputEvent::Type::Key;
            key.key = a.key;
            key.held = a.held;
            input.Push(key);
            continue;
        }
        // An action with no point of its own reuses the last one, so an Up can lift where the last
        // Move ended.
        glm::vec2 screen = lastScreen_;
        if (a.screen) {
            screen = *a.screen;
        } else if (a.world) {
            engine::Camera* camera = engine::Camera::main();
            if (!camera) {
                engine::Log::Warning("input script: no main camera to place a world point");
                continue;
            }
            const glm::vec3 p = camera->WorldToScreenPoint({a.world->x, a.world->y, 0.0f});
            screen = {p.x, p.y};
        }
        lastScreen_ = screen;
        using Type = engine::InputEvent::Type;
        const Type type = a.kind == InputScript::Action::Kind::Down ? Type::Down
                          : a.kind == InputScript::Action::Kind::Move ? Type::Move
                                                                       : Type::Up;
        input.Push({type, a.finger, screen, false});
    }
}
