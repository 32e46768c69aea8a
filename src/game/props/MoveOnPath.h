#pragma once
#include <any>
#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"
#include "engine/spline/MeasuredPolyline.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

template <>
struct engine::EnumTraits<engine::Ease> {
    static constexpr std::array<std::string_view, 19> names{
        "Linear",    "InQuad",    "OutQuad",      "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic",
        "InSine",    "OutSine",   "InOutSine",    "InBack",    "OutBack",    "InOutBack",   "InElastic",
        "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
    };
};

// Moves a prop (or `target`) through its way points, given in the local
// space of the target's parent, in straight segments from where it stands.
// With `m_WaitForGameStart` (the default) it stands still until play begins,
// so a lift is always in the same place for the same moment of play however
// long the player looks before drawing; without it the move begins on its
// first frame. While any finger is down the move slows to a fifth of its
// speed; each finger lift restores full speed.
class MoveOnPath : public engine::Component {
public:
    static constexpr float SLOW_TIME_SCALE = 0.2f;
    static constexpr int LOOP_COUNT = 2000;

    std::vector<glm::vec3> wayPoints;
    engine::ObjectRef target;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::Linear;
    bool loop = false;
    bool m_WaitForGameStart = true;
    engine::TweenHandle pathAnimation;

    void Pause();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnGameStart(const std::any& data);
    // Whether the move has begun (it may have ended since).
    bool HasBegun() const { return begun_; }

    template <class F>
    static void Reflect(F& f) {
        f("wayPoints", &MoveOnPath::wayPoints);
        f("target", &MoveOnPath::target);
        f("duration", &MoveOnPath::duration);
        f("ease", &MoveOnPath::ease);
        f("loop", &MoveOnPath::loop);
        f("m_WaitForGameStart", &MoveOnPath::m_WaitForGameStart);
    }

private:
    void Begin();

    engine::MeasuredPolyline path_;  // local positions, from where the target stood at the start
    engine::Subscription fingerDown_, fingerUp_, gameStart_;
    bool started_ = false;      // had its first frame
    bool gameStarted_ = false;  // heard that play began
    bool begun_ = false;
};
