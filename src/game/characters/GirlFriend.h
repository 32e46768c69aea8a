#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class HeadlessBody;
namespace engine {
class SoftBody;
struct Collision;
}  // namespace engine

// The head's soft, sad girlfriend. The head's first touch makes her happy:
// both of them freeze where they are and the level is won at once. Later
// touches do nothing.
class GirlFriend : public engine::Component {
public:
    static constexpr float CONFETTI_DELAY = 3.0f;

    engine::ObjectRef m_Sad;
    engine::ObjectRef m_Happy;

    void SetHeadlessBody(HeadlessBody* body);
    bool HandledCollision() const { return m_HandledCollision; }
    engine::SoftBody* headSoftBody() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    static void Reflect(F& f) {
        f("m_Sad", &GirlFriend::m_Sad);
        f("m_Happy", &GirlFriend::m_Happy);
    }

private:
    void Listen();
    void OnSubBodyContact(const engine::Collision& collision);

    engine::Ref<HeadlessBody> m_HeadlessBody;
    engine::Ref<engine::SoftBody> m_SoftBody;
    bool m_HandledCollision = false;
    engine::Ref<engine::SoftBody> m_HeadSoftBody;
    engine::Subscription contact_;
};
