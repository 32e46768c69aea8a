/*
 * Keeps a tube in step with a bound spline by splitting it in two: unit-circle vertices with their
 * indices, and one ring per sample carrying centre, radius and frame. Binding registers a listener
 * that calls Build, and LateUpdate handles what that listener does not report: a different spline,
 * changed fields, a moved object. Build reads bound_, so binding comes first; it then records the
 * settings it used, remakes the shape through BuildShape if its inputs differ, and refills the
 * rings. BuildShape and BuildIndices rely on the same vertex order and must change together.
 */
#include "engine/spline/TubeGenerator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawLists.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A quarter of the sides, so 12 sides give 3 steps. The floor of 2 leaves at least one ring
// between rim and pole, which BuildIndices needs.
int TubeGenerator::roundCapSteps() const { return std::max(2, std::max(3, sides) / 4); }

// Measures from the nearer end. With taper 0.5, taperLength 2 and length 10, the scale is 0.5 at
// the tip, 0.875 one unit in (1 - 0.5 x 0.25), and 1 from two units on.
float TubeGenerator::RadiusScale(double along, double length) const {
    const float lose = std::clamp(taper, 0.0f, 1.0f);
    if (lose <= 0.0f) return 1.0f;
    // Written as a negation so that NaN returns here too, along with zero and negative lengths,
    // before the division below.
    if (!(taperLength > 0.0f)) return 1.0f;
    const double fromEnd = std::max(0.0, std::min(along, length - along));
    const float u = static_cast<float>(std::min(1.0, fromEnd / static_cast<double>(taperLength)));
    // Eases in: steep at the tip, flat where it meets the full radius.
    return 1.0f - lose * (1.0f - u) * (1.0f - u);
}

// A reference with an id wins even if it resolves to null; the Spline on this object is used just
// when no id is set.
Spline* TubeGenerator::WantedSpline() const {
    if (spline.id()) return spline.get();
    return gameObject().GetComponent<Spline>();
}

void TubeGenerator::OnEnable() { Bind(WantedSpline()); }

void TubeGenerator::OnDisable() { Unbind(); }

// bound_ is set before Build, which reads it. A null target still builds, which empties the tube.
void TubeGenerator::Bind(Spline* target) {
    bound_ = target;
    if (target) rebuilt_ = target->AddRebuildListener([this] { Build(); });
    Build();
}

void TubeGenerator::Unbind() {
    rebuilt_.Reset();
    bound_ = nullptr;
}

void TubeGenerator::LateUpdate() {
    Spline* want = WantedSpline();
    // Covers a reassigned reference and a Spline component that came or went. Bind has already
    // built, so there is nothing left to do this frame.
    if (want != bound_.get()) {
        Unbind();
        Bind(want);
        return;
    }
    if (!want) {
        // The test for existing rings keeps an object without a spline from building again every
        // frame.
        if (!rings_->rings.empty()) Build();  // the spline is gone: so is the tube
        return;
    }
    // Only a drawn tube needs to keep up with its spline.
    if (!DrawLists::Drawn()) return;
    // A spline whose points changed rebuilds here, and its listener rebuilds us.
    want->samples();
    // If the listener has just built, the recorded settings and matrix already match and this does
    // not build a second time.
    if (SettingsChanged() || transform().localToWorldMatrix() != builtMatrix_) Build();
}

void TubeGenerator::Rebuild() {
    // An inactive component takes no new binding here; Build then works from whatever bound_
    // holds.
    if (Spline* want = WantedSpline(); want != bound_.get() && isActiveAndEnabled()) {
        Unbind();
        Bind(want);
        return;
    }
    Build();
}

// Compares the raw fields with the raw copies Build stored, not clamped values, so an out-of-range
// setting does not count as changed forever.
bool TubeGenerator::SettingsChanged() const {
    return sides != builtSides_ || size != builtSize_ || cap != builtCap_ || uvScale != builtUv_ ||
           taper != builtTaper_ || taperLength != builtTaperLength_;
}

// Joins two rings with two triangles per side; k1 wraps to 0 at the last side to close the loop.
// At a pole two corners of the quad are the same vertex, so the triangle that would have no area
// is skipped.
void TubeGenerator::Stitch(Ring lower, Ring upper, int around) {
    auto& idx = rings_->indices();
    for (int k = 0; k < around; ++k) {
        const uint32_t k1 = static_cast<uint32_t>((k + 1) % around);
        const uint32_t a = lower.pole ? lower.base : lower.base + k;
        const uint32_t b = lower.pole ? lower.base : lower.base + k1;
        const uint32_t c = upper.pole ? upper.base : upper.base + k;
        const uint32_t d = upper.pole ? upper.base : upper.base + k1;
        // Counter-clockwise seen from outside: the rings go round the spline's
        // direction, and `upper` lies further along it.
        if (!lower.pole) idx.insert(idx.end(), {a, b, c});
        if (!upper.pole) idx.insert(idx.end(), {b, d, c});
    }
}

// Must follow the vertex order BuildShape writes. With 5 rings of 12 sides and 3 steps, a round
// cap holds 2 x 12 + 1 = 25 vertices: the start cap begins at 60 with its pole at 84, the end cap
// at 85 with its pole at 109.
void TubeGenerator::BuildIndices(size_t rings, int around, Cap caps, int steps) {
    auto& idx = rings_->indices();
    idx.clear();
    const auto n = static_cast<uint32_t>(around);
    for (size_t i = 0; i + 1 < rings; ++i)
        Stitch({static_cast<uint32_t>(i) * n, false}, {static_cast<uint32_t>(i + 1) * n, false}, around);
    if (rings == 0 || caps == Cap::None) return;
    uint32_t base = static_cast<uint32_t>(rings) * n;
    const Ring first{0, false};
    const Ring last{static_cast<uint32_t>(rings - 1) * n, false};
    if (caps == Cap::Flat) {
        for (int end = 0; end < 2; ++end) {
            const uint32_t centre = base, ring = base + 1;
            for (uint32_t k = 0; k < n; ++k) {
                const uint32_t k1 = (k + 1) % n;
                // The start cap faces against the spline's direction, so its triangles wind the
                // other way round from the end cap's.
                if (end == 0)
                    idx.insert(idx.end(), {centre, ring + k1, ring + k});
                else
                    idx.insert(idx.end(), {centre, ring + k, ring + k1});
            }
            base += n + 1;
        }
        return;
    }
    // Round: rings 1 .. steps-1 from the rim towards the pole, then the pole.
    auto capRing = [&](uint32_t capBase, int j) { return Ring{capBase + static_cast<uint32_t>(j - 1) * n, false}; };
    const uint32_t startBase = base;
    const Ring startPole{startBase + static_cast<uint32_t>(steps - 1) * n, true};
    // Stitch wants the ring further back along the spline first, so the start cap is walked from
    // its pole to the tube's first ring, and the end cap from the last ring to its pole.
    Stitch(startPole, capRing(startBase, steps - 1), around);
    for (int j = steps - 1; j >= 2; --j) Stitch(capRing(startBase, j), capRing(startBase, j - 1), around);
    Stitch(capRing(startBase, 1), first, around);
    const uint32_t endBase = startBase + static_cast<uint32_t>(steps - 1) * n + 1;
    const Ring endPole{endBase + static_cast<uint32_t>(steps - 1) * n, true};
    Stitch(last, capRing(endBase, 1), around);
    for (int j = 1; j + 1 <= steps - 1; ++j) Stitch(capRing(endBase, j), capRing(endBase, j + 1), around);
    Stitch(capRing(endBase, steps - 1), endPole, around);
}

// Offsets are written for a radius of 1 and hold no sizes or positions, so moving, resizing or
// tapering the tube leaves these vertices valid. around_ must already hold `around` entries.
void TubeGenerator::BuildShape(size_t rings, int around, Cap caps, int steps) {
    BuildIndices(rings, around, caps, steps);
    std::vector<TubeRings::Vertex>& shape = rings_->vertices;
    size_t capVertices = 0;
    if (caps == Cap::Flat) capVertices = static_cast<size_t>(around) + 1;
    if (caps == Cap::Round) capVertices = static_cast<size_t>(steps - 1) * around + 1;
    shape.resize(rings * around + 2 * capVertices);
    auto put = [&](size_t i, size_t ring, glm::vec3 offset, glm::vec3 normal, glm::vec2 uv, float vAlong,
                   float vPerRadius) {
        TubeRings::Vertex& v = shape[i];
        v.offset = offset;
        v.ring = static_cast<float>(ring);
        v.normal = normal;
        v.uv = uv;
        v.vAlong = vAlong;
        v.vPerRadius = vPerRadius;
    };
    auto uAt = [&](int k) { return static_cast<float>(k) / static_cast<float>(around) * uvScale.x; };

    // Ring vertices: round their ring, facing out from it.
    for (size_t i = 0; i < rings; ++i)
        for (int k = 0; k < around; ++k) {
            const glm::vec2 cs = around_[static_cast<size_t>(k)];
            put(i * around + k, i, {cs.x, cs.y, 0.0f}, {cs.x, cs.y, 0.0f}, {uAt(k), 0.0f}, 1.0f, 0.0f);
        }

    size_t base = rings * around;
    for (int end = 0; caps != Cap::None && end < 2; ++end) {
        // rings - 1 cannot wrap below zero: Build passes Cap::None when there are no rings.
        const size_t ring = end == 0 ? 0 : rings - 1;
        const float sign = end == 0 ? -1.0f : 1.0f;  // out of the tube along its direction
        const glm::vec3 out{0.0f, 0.0f, sign};
        if (caps == Cap::Flat) {
            // A flat cap has its own vertices because its normals point along the tube, not
            // outwards. Its uv maps the disc into the unit square around (0.5, 0.5), without
            // uvScale.
            put(base, ring, glm::vec3(0.0f), out, {0.5f, 0.5f}, 0.0f, 0.0f);
            for (int k = 0; k < around; ++k) {
                const glm::vec2 cs = around_[static_cast<size_t>(k)];
                put(base + 1 + k, ring, {cs.x, cs.y, 0.0f}, out, {0.5f + 0.5f * cs.x, 0.5f + 0.5f * cs.y}, 0.0f, 0.0f);
            }
            base += around + 1;
            continue;
        }
        // Round: a half sphere of the end ring's radius, latitude phi from the rim.
        for (int j = 1; j <= steps; ++j) {
            const float phi = glm::half_pi<float>() * static_cast<float>(j) / static_cast<float>(steps);
            // phi times a radius is the arc length from the rim, so this is v per unit of radius.
            // It is negative at the start cap, where v runs backwards from the first ring.
            const float vPerRadius = sign * phi * uvScale.y;
            // At the last step the latitude is 90 degrees and the whole circle shrinks to a point,
            // so one vertex stands for it.
            if (j == steps) {
                put(base + static_cast<size_t>(steps - 1) * around, ring, out, out, {0.5f * uvScale.x, 0.0f}, 1.0f,
                    vPerRadius);
                break;
            }
            const float c = std::cos(phi), sn = std::sin(phi);
            for (int k = 0; k < around; ++k) {
                const glm::vec2 cs = around_[static_cast<size_t>(k)];
                const glm::vec3 dir{cs.x * c, cs.y * c, sign * sn};
                put(base + static_cast<size_t>(j - 1) * around + k, ring, dir, dir, {uAt(k), 0.0f}, 1.0f, vPerRadius);
            }
        }
        base += capVertices;
    }
    // Comes after both indices and vertices are complete.
    rings_->ShapeChanged();
}

// Works with no spline too: zero rings, no caps, and the sample pointers are never followed.
void TubeGenerator::Build() {
    if (building_) return;  // the spline's listener, while we asked it for its samples
    Spline* s = bound_.get();
    // Asking for samples can make the spline rebuild and call our listener; the flag turns that
    // nested call away, as this build is about to read the fresh samples anyway.
    building_ = true;
    const std::vector<SplineSample>* samples = s ? &s->samples() : nullptr;
    const std::vector<double>* distances = s ? &s->sampleDistances() : nullptr;
    building_ = false;

    const int around = std::max(3, sides);
    const size_t rings = samples ? samples->size() : 0;
    const Cap caps = rings ? cap : Cap::None;
    const int steps = roundCapSteps();
    // Must be read before builtUv_ is overwritten below.
    const bool uvChanged = uvScale != builtUv_;
    builtSides_ = sides;
    builtSize_ = size;
    builtCap_ = cap;
    builtUv_ = uvScale;
    builtTaper_ = taper;
    builtTaperLength_ = taperLength;
    builtMatrix_ = transform().localToWorldMatrix();

    // Refilled before BuildShape, which reads it. Four sides give the angles 0, 90, 180 and 270
    // degrees.
    if (static_cast<int>(around_.size()) != around) {
        around_.resize(static_cast<size_t>(around));
        for (int k = 0; k < around; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(around);
            around_[static_cast<size_t>(k)] = {std::cos(a), std::sin(a)};
        }
    }
    // uvScale counts as shape because it is baked into the vertices. The clamped side count is
    // compared, so going from 2 sides to 3 keeps the shape. topologyRings_ starts at the largest
    // size_t, which makes the first build take this branch.
    if (rings != topologyRings_ || around != topologySides_ || caps != topologyCap_ || uvChanged) {
        BuildShape(rings, around, caps, steps);
        topologyRings_ = rings;
        topologySides_ = around;
        topologyCap_ = caps;
    }

    // The rings: the samples as they are, each of its own (tapered) radius.
    const double length = rings ? distances->back() - distances->front() : 0.0;
    rings_->rings.resize(rings);
    for (size_t i = 0; i < rings; ++i) {
        const SplineSample& sm = (*samples)[i];
        TubeRings::Ring& r = rings_->rings[i];
        r.centre = sm.position;
        // The taper needs distance from the tube's own start, so the first sample's distance is
        // subtracted; v below uses the distance as the spline gives it.
        r.radius = sm.size * size * RadiusScale((*distances)[i] - distances->front(), length);
        r.normal = sm.normal;
        r.v = static_cast<float>((*distances)[i]) * uvScale.y;
        r.direction = sm.direction;
        r.color = sm.color;
    }
    rings_->RingsChanged(builtMatrix_);

    // The renderer shares the TubeRings object, so it is handed over once and later builds reach
    // it through the same pointer.
    if (auto* renderer = gameObject().GetComponent<MeshRenderer>(); renderer && renderer->tube() != rings_)
        renderer->SetTube(rings_);
}

}  // namespace engine
