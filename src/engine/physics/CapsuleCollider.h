#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumTraits.h"
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { Vertical, Horizontal };

template <>
struct EnumTraits<CapsuleDirection> {
    static constexpr std::array<std::string_view, 2> names{"Vertical", "Horizontal"};
};

// A capsule of total length `height` (caps included) along y (or x when
// horizontal), made of two circles and a box; a circle when height <= 2 radius.
// The radius scales with the cross axis, the height with the long axis.
class CapsuleCollider : public Collider {
public:
    template <class F>
    static void Reflect(F& f) {
        Collider::Reflect(f);
        f("radius", &CapsuleCollider::radius_);
        f("height", &CapsuleCollider::height_);
        f("direction", &CapsuleCollider::direction_);
    }

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

protected:
    void BuildShapes(ShapeList& out, const glm::vec3& scale) const override;
    float NaturalDepth() const override { return 2.0f * radius_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine
