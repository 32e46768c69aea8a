#pragma once
#include <any>
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Ref.h"
#include "framework/EventManager.h"

// A character's face, drawn only: two eyes and a mouth on child objects.
// After every frame's moves the features stay upright on the front of the
// object however it rolls; the eyes glance the way it moves and blink now
// and then, and the mouth shows the mood: calm, worried while a spike
// barrier is near, happy once the level is won, sad once it is lost. It
// reads positions and the event bus and writes nothing but the features'
// transforms, so play is the same with or without it.
class Face : public engine::Component {
public:
    enum class Mood { Calm, Worried, Happy, Sad };

    engine::ObjectRef m_LeftEye;
    engine::ObjectRef m_RightEye;
    engine::ObjectRef m_Mouth;
    // The crossed-out eyes a head shows once lost; kept upright like the rest.
    engine::ObjectRef m_DeadEyes;
    // The mood before anything happens (a body's own head starts happy).
    Mood m_Mood = Mood::Calm;

    // A barrier's drawn box nearer than this (world units, from the centre) worries.
    static constexpr float DANGER_DISTANCE = 2.2f;
    static constexpr float BLINK_EVERY = 3.1f;    // seconds between blinks
    static constexpr float BLINK_SECONDS = 0.14f;
    static constexpr float BLINK_SCALE = 0.12f;   // of the eye's height, eyes shut
    static constexpr float LOOK_DISTANCE = 0.05f; // how far the eyes glance
    static constexpr float LOOK_SPEED = 4.0f;     // speed (units/s) of a full glance

    template <class F>
    static void Reflect(F& f) {
        f("m_LeftEye", &Face::m_LeftEye);
        f("m_RightEye", &Face::m_RightEye);
        f("m_Mouth", &Face::m_Mouth);
        f("m_DeadEyes", &Face::m_DeadEyes);
        f("m_Mood", &Face::m_Mood);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    Mood mood() const { return mood_; }
    bool IsBlinking() const { return blinking_; }
    // Where the eyes glance, world units in the plane.
    glm::vec2 look() const { return look_; }
    // The mouth's size for a mood, relative to its size at rest.
    static glm::vec3 MouthScaleFor(Mood mood);

private:
    void OnGameOver(const std::any& data);
    bool NearBarrier() const;
    void Place();

    struct Feature {
        engine::ObjectRef object;
        glm::vec3 offset{0.0f};  // from the centre, as placed upright
        glm::vec3 scale{1.0f};
        bool ready = false;
    };
    void Capture(Feature& f, const engine::ObjectRef& ref);
    void PlaceFeature(const Feature& f, const glm::vec2& shift, const glm::vec3& scale) const;

    Feature eyes_[2];
    Feature mouth_;
    Feature deadEyes_;
    Mood mood_ = Mood::Calm;
    bool final_ = false;  // the level's outcome is shown
    bool blinking_ = false;
    glm::vec2 look_{0.0f};
    glm::vec3 last_{0.0f};
    bool hasLast_ = false;
    float blinkPhase_ = 0.0f;
    engine::Subscription gameOver_;
};

template <>
struct engine::EnumTraits<Face::Mood> {
    static constexpr std::array<std::string_view, 4> names{"Calm", "Worried", "Happy", "Sad"};
};
