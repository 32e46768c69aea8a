#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/tween/TweenState.h"

namespace engine {

// Blends a value of one to four components and hands it to a setter each step.
class ValueTween : public TweenState {
public:
    using Setter = std::function<void(const glm::vec4&)>;

    ValueTween(const glm::vec4& from, const glm::vec4& to, Setter setter);

protected:
    bool Begin() override;
    void Apply(double eased) override;

private:
    glm::vec4 from_, to_, end_{0.0f};
    Setter setter_;
};

}  // namespace engine
