#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/render/Mesh.h"
#include "engine/render/TubeRings.h"
#include "engine/spline/Spline.h"

namespace engine {

// A tube mesh along a Spline's samples: one ring of `sides` vertices per
// sample, of radius sample size x `size`, optionally closed at both ends. The
// tube is kept as TubeRings: the shape of its vertices, made again only when
// the count of rings, the sides, the caps or uvScale change, and one ring per
// sample, set every time the spline is rebuilt, and when this object moves or
// a field here changed (checked in LateUpdate). The rings go to this object's
// MeshRenderer when it has one, which the GL renderer draws from them; the
// mesh (in this object's space, into the same buffers every time) is written
// out from the rings when it is read: mesh() here, or the renderer's.
//
// Vertex layout: the rings in spline order (ring i at i x sides), then the
// start cap, then the end cap. A flat cap is a centre and its own copy of the
// end ring (sides + 1 vertices); a round cap is a half sphere of
// roundCapSteps() - 1 rings and a pole that shares the tube's end ring.
//
// A taper thins both ends, like a stroke of ink: over `taperLength` world
// units from each end the radius eases from (1 - taper) of its own back to all
// of it (a tube shorter than two taper lengths never quite gets there). The
// caps take the radius of their end ring. Only the mesh is thinner: whatever
// the tube is drawn around keeps its own size.
class TubeGenerator : public Component {
public:
    enum class Cap { None, Flat, Round };

    Ref<Spline> spline;  // empty: the Spline on this object
    int sides = 12;
    float size = 1.0f;
    Cap cap = Cap::None;
    glm::vec2 uvScale{1.0f};  // u around the tube, v per world unit along it
    float taper = 0.0f;        // share of the radius the very ends lose, 0 to 1
    float taperLength = 1.0f;  // world units from each end over which it is lost

    template <class F>
    static void Reflect(F& f) {
        f("spline", &TubeGenerator::spline);
        f("sides", &TubeGenerator::sides);
        f("size", &TubeGenerator::size);
        f("cap", &TubeGenerator::cap);
        f("uvScale", &TubeGenerator::uvScale);
        f("taper", &TubeGenerator::taper);
        f("taperLength", &TubeGenerator::taperLength);
    }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Builds the tube now from the spline's current samples.
    void Rebuild();
    // The mesh of the rings as they are now (written out first if they moved).
    const std::shared_ptr<Mesh>& mesh() const { return rings_->Bake(); }
    const std::shared_ptr<TubeRings>& rings() const { return rings_; }
    // Latitude steps of a round cap, from the rim to the pole.
    int roundCapSteps() const;
    // The share of the radius the tube keeps `along` world units from its
    // start, on a tube `length` long.
    float RadiusScale(double along, double length) const;

private:
    struct Ring {
        uint32_t base;  // first vertex, or the pole vertex
        bool pole;
    };

    Spline* WantedSpline() const;
    void Bind(Spline* target);
    void Unbind();
    void Build();
    void BuildShape(size_t rings, int around, Cap caps, int capSteps);
    void BuildIndices(size_t rings, int around, Cap caps, int capSteps);
    void Stitch(Ring lower, Ring upper, int around);
    bool SettingsChanged() const;

    std::shared_ptr<TubeRings> rings_ = std::make_shared<TubeRings>();
    Ref<Spline> bound_;
    Subscription rebuilt_;
    bool building_ = false;

    // What the last build was made from.
    int builtSides_ = -1;
    float builtSize_ = 0.0f;
    Cap builtCap_ = Cap::None;
    glm::vec2 builtUv_{0.0f};
    float builtTaper_ = 0.0f;
    float builtTaperLength_ = 0.0f;
    glm::mat4 builtMatrix_{1.0f};
    size_t topologyRings_ = static_cast<size_t>(-1);
    int topologySides_ = -1;
    Cap topologyCap_ = Cap::None;
    std::vector<glm::vec2> around_;  // cos, sin of each side
};

template <>
struct EnumTraits<TubeGenerator::Cap> {
    static constexpr std::array<std::string_view, 3> names{"None", "Flat", "Round"};
};

}  // namespace engine
