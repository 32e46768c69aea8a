#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

// The rolling girl who is on her way to the boy. Her figure rolls while she
// moves and rests when she slows down; once she has been through a no-win
// zone she can no longer reach him: on the next platform she stops, turns to
// face the player and asks "what?".
class Girl : public engine::Component {
public:
    using OnGirlWhat = std::function<void()>;

    // Above this speed (units per second) her figure rolls; at it or below, it rests.
    static constexpr float ROLL_SPEED = 0.5f;
    static constexpr float TURN_TIME = 0.2f;
    static constexpr glm::vec3 TURN_ANGLES{0.0f, 180.0f, 0.0f};

    // Where the boy puts her, relative to his own position.
    glm::vec3 m_GoalOffset{2.0f, 2.0f, -1.0f};
    // Raised once she has stopped and turned after a no-win zone.
    engine::Signal<> onGirlWhat{"girl what"};

    const glm::vec3& GoalOffset() const { return m_GoalOffset; }
    // The boy has taken her: she plays "Goal" and her roll stops driving her figure.
    void ReachedGoal();
    bool HasReachedBoy() const { return m_HasReachedBoy; }
    bool HasReadcedNoWinZone() const { return m_HasReadcedNoWinZone; }
    engine::Animator* animation() const;
    engine::Rigidbody* body() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    template <class F>
    static void Reflect(F& f) {
        f("m_GoalOffset", &Girl::m_GoalOffset);
    }

private:
    void OnTurned();

    engine::Ref<engine::Animator> m_Animation;
    engine::Ref<engine::Rigidbody> m_Body;
    bool m_HasReachedBoy = false;
    bool m_HasReadcedNoWinZone = false;
    engine::TweenHandle turn_;
};
