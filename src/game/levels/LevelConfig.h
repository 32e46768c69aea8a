#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "levels/GameConstant.h"

namespace engine {
class GameObject;
}

// One level: the head/body pairs and the props to place, each with a pose,
// the ink and the star thresholds.
struct LevelConfig {
    struct TransformConfig {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
        template <class F>
        static void Reflect(F& f) {
            f("position", &TransformConfig::position);
            f("rotation", &TransformConfig::rotation);
        }
    };

    // Older form of prop placement: a template and a pose.
    struct PropConfig {
        engine::TemplateRef template_;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};
        template <class F>
        static void Reflect(F& f) {
            f("template", &PropConfig::template_);
            f("position", &PropConfig::position);
            f("rotation", &PropConfig::rotation);
        }
    };

    // Placement by kind.
    struct PropConfigV2 {
        GameConstant::PropName PropName = GameConstant::PropName::PlatformBase;
        glm::vec3 Position{0.0f};
        glm::vec3 Scale{0.0f};
        glm::vec3 Rotation{0.0f};
        bool ParentHead1 = false;
        bool ParentHead2 = false;
        bool ShouldAttachToGoalTarget = true;
        int PropIndexToSearchForTarget = -1;
        int ChildMarkerIndex = 0;
        template <class F>
        static void Reflect(F& f) {
            f("PropName", &PropConfigV2::PropName);
            f("Position", &PropConfigV2::Position);
            f("Scale", &PropConfigV2::Scale);
            f("Rotation", &PropConfigV2::Rotation);
            f("ParentHead1", &PropConfigV2::ParentHead1);
            f("ParentHead2", &PropConfigV2::ParentHead2);
            f("ShouldAttachToGoalTarget", &PropConfigV2::ShouldAttachToGoalTarget);
            f("PropIndexToSearchForTarget", &PropConfigV2::PropIndexToSearchForTarget);
            f("ChildMarkerIndex", &PropConfigV2::ChildMarkerIndex);
        }
    };

    std::vector<PropConfig> propConfigs;
    // False for a level whose characters are props of their own (the girl and
    // the boy, or a head alone with its girlfriend): no first pair is built.
    bool hasHeadBody = true;
    GameConstant::HeadBodyName headBodyName = GameConstant::HeadBodyName::BoyWithCap;
    TransformConfig headTransformConfig;
    TransformConfig bodyTransformConfig;
    bool hasSecondHeadBody = false;
    GameConstant::HeadBodyName headBodyName2 = GameConstant::HeadBodyName::JellyMan2;
    TransformConfig headTransformConfig2;
    TransformConfig bodyTransformConfig2;
    std::vector<PropConfigV2> propConfigV2s;
    bool kinematicHeadTillStart = false;
    std::vector<float> starConfigs{0.2f, 0.3f, 0.5f};
    float inkLength = 33.0f;
    // A short line shown when the level opens, until the first touch: how a
    // prop the player has not met before behaves. Empty for no hint.
    std::string hintText;
    static constexpr size_t kMaxHintText = 120;

    // Editor capture: the poses of the first (second) "Head" and "Goal" objects of the scene.
    // Throw std::out_of_range when the scene has too few of them.
    static void BuildHeadBody1(LevelConfig& levelConfig);
    static void BuildHeadBody2(LevelConfig& levelConfig);

    // Bounds of a level description. Levels are about 15 units across; these
    // keep every value the physics and the renderer meet far from the limits
    // of their numbers, and the work of one level bounded.
    static constexpr size_t kMaxProps = 300;            // propConfigs and propConfigV2s together
    static constexpr float kMaxCoordinate = 1000.0f;    // |x|, |y|, |z| of every position
    static constexpr float kMaxDegrees = 3600.0f;       // every Euler angle
    static constexpr float kMaxScale = 100.0f;          // |scale| on each axis
    static constexpr float kMaxInk = 1000.0f;           // inkLength: a drawn chain has a node per unit of ink

    // Checks what loading cannot: the bounds above, at least three star
    // thresholds, each from 0 to 1 and none below the one before. Throws
    // DataError naming the field.
    void Validate(const std::string& file) const;

    template <class F>
    static void Reflect(F& f) {
        f("propConfigs", &LevelConfig::propConfigs);
        f("hasHeadBody", &LevelConfig::hasHeadBody);
        f("headBodyName", &LevelConfig::headBodyName);
        f("headTransformConfig", &LevelConfig::headTransformConfig);
        f("bodyTransformConfig", &LevelConfig::bodyTransformConfig);
        f("hasSecondHeadBody", &LevelConfig::hasSecondHeadBody);
        f("headBodyName2", &LevelConfig::headBodyName2);
        f("headTransformConfig2", &LevelConfig::headTransformConfig2);
        f("bodyTransformConfig2", &LevelConfig::bodyTransformConfig2);
        f("propConfigV2s", &LevelConfig::propConfigV2s);
        f("kinematicHeadTillStart", &LevelConfig::kinematicHeadTillStart);
        f("starConfigs", &LevelConfig::starConfigs);
        f("inkLength", &LevelConfig::inkLength);
        f("hintText", &LevelConfig::hintText);
    }
};
