#pragma once
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class LineRenderer;
}

// The gesture hint of the first levels: a hand that traces the stroke to
// draw, again and again, leaving a trail behind it, until the player first
// touches the screen. The hand and the trail sit inside this object, so that
// they go away with it.
class Onboarding : public engine::Component {
public:
    // One level's hint.
    struct LevelNumberToOnboardingConfig {
        int LevelNumber = 0;
        std::vector<glm::vec3> Points;  // world positions; the hand rests on the first
        float AnimTime = 1.0f;          // seconds for one pass along the path

        template <class F>
        static void Reflect(F& f) {
            f("LevelNumber", &LevelNumberToOnboardingConfig::LevelNumber);
            f("Points", &LevelNumberToOnboardingConfig::Points);
            f("AnimTime", &LevelNumberToOnboardingConfig::AnimTime);
        }
    };

    // Before the hand sets off on each pass.
    static constexpr float START_DELAY = 1.0f;
    static constexpr int PASSES = 100;
    static constexpr int PATH_RESOLUTION = 10;

    std::vector<LevelNumberToOnboardingConfig> m_LevelToPointsConfig;
    engine::ObjectRef m_Hand;
    engine::Ref<engine::LineRenderer> m_Line;

    template <class F>
    static void Reflect(F& f) {
        f("m_LevelToPointsConfig", &Onboarding::m_LevelToPointsConfig);
        f("m_Hand", &Onboarding::m_Hand);
        f("m_Line", &Onboarding::m_Line);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The row in force for a level, from the table built on the first frame.
    const LevelNumberToOnboardingConfig* RowFor(int levelNumber) const;
    const std::vector<glm::vec3>& points() const { return m_Points; }
    bool shouldDraw() const { return m_ShouldDraw; }
    const engine::Sequence& sequence() const { return m_OnboardingSequence; }

private:
    void OnFingerDown();
    void AppendHandToTrail();

    engine::Sequence m_OnboardingSequence;
    bool m_ShouldDraw = false;
    std::map<int, LevelNumberToOnboardingConfig> m_LevelToPointsConfigDict;
    std::vector<glm::vec3> m_Points;
    engine::Subscription fingerDown_;
};
