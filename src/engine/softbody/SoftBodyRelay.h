#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SoftBody;

// On each sub-body of a SoftBody's ring: hands the sub-body's contact begin
// and trigger entry reports to the soft body's listeners. Made by SoftBody.
class SoftBodyRelay : public Component {
public:
    SoftBody* owner() const;
    void SetOwner(SoftBody* owner);

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<SoftBody> owner_;
};

}  // namespace engine
