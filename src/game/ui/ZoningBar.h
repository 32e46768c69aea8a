#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

// How far the player is into the current world of ten levels: a bar between
// the badge of this world and the badge of the next. When enabled it shows
// the share of the world finished before this level, and a second later
// fills, half the bar per second, to the share finished with it.
class ZoningBar : public engine::Component {
public:
    static constexpr int LEVELS_PER_WORLD = 10;
    static constexpr float FILL_DELAY = 1.0f;  // seconds of game time
    static constexpr float FILL_SPEED = 0.5f;  // bar per second

    // A world's badge: the colour its image is tinted with, and the image
    // itself (empty: the badge object's own shape).
    struct WorldSprite {
        glm::vec4 color{1.0f};
        std::string image;
        template <class F>
        static void Reflect(F& f) {
            f("color", &WorldSprite::color);
            f("image", &WorldSprite::image);
        }
    };

    engine::Ref<engine::UiImage> m_FillBar;
    engine::Ref<engine::UiText> m_LeftWorld;
    engine::Ref<engine::UiText> m_RightWorld;
    engine::Ref<engine::UiImage> m_LeftWorldImage;
    engine::Ref<engine::UiImage> m_RightWorldImage;
    std::vector<WorldSprite> m_WorldSprites;
    float m_TargetFillAmount = 0.0f;

    void OnEnable() override;
    void LateUpdate() override;

    void FillInZoningbar();

    // The badge of world `world` (1-based): the sprites are used in turn.
    // Null when there are none.
    const WorldSprite* BadgeOf(int world) const;

    template <class F>
    static void Reflect(F& f) {
        f("m_FillBar", &ZoningBar::m_FillBar);
        f("m_LeftWorld", &ZoningBar::m_LeftWorld);
        f("m_RightWorld", &ZoningBar::m_RightWorld);
        f("m_LeftWorldImage", &ZoningBar::m_LeftWorldImage);
        f("m_RightWorldImage", &ZoningBar::m_RightWorldImage);
        f("m_WorldSprites", &ZoningBar::m_WorldSprites);
    }

private:
    void ShowBadge(engine::UiImage* image, int world) const;
};
