#pragma once
#include <glm/glm.hpp>

#include "characters/HelpBubble.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Ref.h"

class Head;
namespace engine {
class UiText;
}

// The speech bubble that rides along with the head. When the head rolls into
// a no-win zone the bubble (child 0) pops up with a comic curse and an effect
// starts; the next touch hides the bubble again.
class HelpBlob : public HelpBubble {
public:
    static constexpr const char* HELP_TEXT = "F#!@";

    engine::Ref<engine::UiText> m_Text;
    engine::ObjectRef m_Particle;

    template <class F>
    static void Reflect(F& f) {
        f("m_Text", &HelpBlob::m_Text);
        f("m_Particle", &HelpBlob::m_Particle);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The head has rolled into a no-win zone.
    void ShowHelp() override;

    Head* head() const { return m_Head.get(); }
    // The head's world position minus the bubble's, taken on the first frame.
    const glm::vec3& Offset() const { return offset; }
    // Child 0, the visible bubble (null without children).
    engine::GameObject* Bubble() const;

    // The head the bubble follows: the first scene object tagged "Head" that
    // carries a Head (a head's soft-body ring shares its tag but is no head).
    static Head* FindHead(const engine::Runtime& runtime);

private:
    void OnFingerDown();

    engine::Ref<Head> m_Head;
    glm::vec3 offset{0.0f};
    engine::Subscription fingerDown_;
};
