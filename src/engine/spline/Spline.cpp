/*
 * Evaluates a curve over control points and measures it in world units. Setters store points in
 * the spline's own space and mark the caches dirty; public queries on two points or more call
 * EnsureBuilt, which refreshes the matrix, samples and length table when due. Locate then turns a
 * percent into a segment and t, Curve and Blend work in the spline's space, and SampleAt takes the
 * result to the world. The private helpers read the caches without checking them, so EnsureBuilt
 * has to run first. With fewer than two points there is no segment, and PointSample answers
 * instead.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/CurveMath.h"

namespace engine {
namespace {

constexpr double kTiny = 1e-12;

glm::dvec3 D(const glm::vec3& v) { return glm::dvec3(v); }

glm::dvec3 Perpendicular(const glm::dvec3& dir) {
    // Any unit vector at right angles to dir, preferring the gameplay plane's normal.
    for (const glm::dvec3& axis : {glm::dvec3(0, 0, 1), glm::dvec3(0, 1, 0), glm::dvec3(1, 0, 0)}) {
        // Taking out the part along dir this way needs a unit dir. For dir = (0, 0, 1) the first
        // axis leaves nothing and the second gives (0, 1, 0); no unit dir is parallel to all
        // three.
        const glm::dvec3 n = axis - dir * glm::dot(axis, dir);
        const double len = glm::length(n);
        if (len > 1e-6) return n / len;
    }
    return {0, 0, 1};
}

// 5-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 5> kNodes{-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                       0.9061798459386640};
constexpr std::array<double, 5> kWeights{0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                         0.4786286704993665, 0.2369268850561891};

SplinePoint Transformed(SplinePoint p, const glm::dmat4& m) {
    p.position = glm::vec3(m * glm::dvec4(D(p.position), 1.0));
    // The tangents are handle positions, not offsets, so they take the translation too.
    p.tangent = glm::vec3(m * glm::dvec4(D(p.tangent), 1.0));
    p.tangent2 = glm::vec3(m * glm::dvec4(D(p.tangent2), 1.0));
    // The normal is a direction and takes no translation. If the matrix flattens it to nothing,
    // the old normal stays, since a zero vector cannot be normalised.
    const glm::dvec3 n = glm::dmat3(m) * D(p.normal);
    if (glm::length(n) > kTiny) p.normal = glm::vec3(glm::normalize(n));
    return p;
}

}  // namespace

// ------------------------------------------------------------------ points

glm::dmat4 Spline::SpaceChange(Space from, Space to) const {
    if (from == to) return glm::dmat4(1.0);
    const glm::dmat4 m(transform().localToWorldMatrix());
    return from == Space::Local ? m : glm::inverse(m);
}

void Spline::SetPoints(std::vector<SplinePoint> points, Space space) {
    if (space != space_) {
        const glm::dmat4 m = SpaceChange(space, space_);
        for (SplinePoint& p : points) p = Transformed(p, m);
    }
    points_ = std::move(points);
    MarkDirty();
}

void Spline::SetPoint(int index, const SplinePoint& point, Space space) {
    // A negative index is ignored. With 2 points, index 4 grows the list to 5, and entries 2, 3
    // and 4 all become this point.
    if (index < 0) return;
    const SplinePoint p = space == space_ ? point : Transformed(point, SpaceChange(space, space_));
    const auto i = static_cast<size_t>(index);
    if (i >= points_.size())
        points_.resize(i + 1, p);
    else
        points_[i] = p;
    MarkDirty();
}

SplinePoint Spline::GetPoint(int index, Space space) const {
    // at() throws for an index out of range; a negative one becomes a huge size_t and throws as
    // well.
    const SplinePoint& p = points_.at(static_cast<size_t>(index));
    return space == space_ ? p : Transformed(p, SpaceChange(space_, space));
}

void Spline::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    MarkDirty();
}

void Spline::SetSpace(Space space) {
    if (space_ == space) return;
    std::vector<SplinePoint> world;
    world.reserve(points_.size());
    // The points must be read in world space before space_ changes, because GetPoint interprets
    // them by it. SetPoints then converts them into the new space.
    for (int i = 0; i < pointCount(); ++i) world.push_back(GetPoint(i, Space::World));
    space_ = space;
    SetPoints(std::move(world), Space::World);
}

void Spline::SetSampleRate(int samplesPerSegment) {
    samplesPerSegment = std::max(1, samplesPerSegment);
    if (sampleRate_ == samplesPerSegment) return;
    sampleRate_ = samplesPerSegment;
    MarkDirty();
}

// ------------------------------------------------------------------ building

glm::dmat4 Spline::WorldMatrix() const {
    return space_ == Space::Local ? glm::dmat4(transform().localToWorldMatrix()) : glm::dmat4(1.0);
}

void Spline::EnsureBuilt() const {
    // The pose is checked here against the matrix of the last build, so a moved object needs no
    // notice to the spline. A world-space spline does not depend on the pose.
    if (dirty_ || (space_ == Space::Local && WorldMatrix() != matrix_)) Build();
}

void Spline::Rebuild() { Build(); }

void Spline::Build() const {
    // Set before any sampling: SampleAt and ArcLength read matrix_ and linear_ below, and later
    // look-ups need rate_ to match the spacing of the length table.
    matrix_ = WorldMatrix();
    linear_ = glm::dmat3(matrix_);
    rate_ = std::max(1, sampleRate_);
    const int segs = segmentCount();
    if (points_.empty()) {
        samples_.clear();
        lengths_.clear();
    } else if (segs == 0) {
        samples_.resize(1);
        samples_[0] = PointSample(0.0);
        lengths_.assign(1, 0.0);
    } else {
        const int rate = rate_;
        // Neighbouring segments share a sample: 3 segments at rate 10 make 31, not 33.
        const size_t count = static_cast<size_t>(segs) * rate + 1;
        samples_.resize(count);
        lengths_.resize(count);
        for (size_t j = 0; j < count; ++j) {
            // The last sample has no segment of its own. With 3 segments at rate 10, sample 30
            // would fall in segment 3; the clamp makes it segment 2 at t = 1.
            const int seg = std::min(static_cast<int>(j) / rate, segs - 1);
            const double t = static_cast<double>(static_cast<int>(j) - seg * rate) / rate;
            samples_[j] = SampleAt(seg, t, static_cast<double>(j) / static_cast<double>(count - 1));
        }
        lengths_[0] = 0.0;
        for (size_t i = 0; i + 1 < count; ++i) {
            const int seg = static_cast<int>(i) / rate;
            const double t0 = static_cast<double>(static_cast<int>(i) % rate) / rate;
            // Integrates the curve itself rather than adding up chords, so the table does not cut
            // corners at a low sample rate. At rate 10, interval 14 is segment 1 from t = 0.4 to
            // 0.5.
            lengths_[i + 1] = lengths_[i] + ArcLength(seg, t0, t0 + 1.0 / rate);
        }
    }
    dirty_ = false;
    ++buildCount_;

    // Emitted last, with the tables complete and dirty_ cleared, so a listener that queries the
    // spline reads this build instead of starting another.
    rebuilt_.Emit();
}

const std::vector<SplineSample>& Spline::samples() const {
    EnsureBuilt();
    return samples_;
}

const std::vector<double>& Spline::sampleDistances() const {
    EnsureBuilt();
    return lengths_;
}

Subscription Spline::AddRebuildListener(std::function<void()> listener) {
    return rebuilt_.Connect(std::move(listener));
}

void Spline::OnDestroy() { rebuilt_.DisconnectAll(); }

// ------------------------------------------------------------------ the curve

void Spline::Locate(double percent, int& segment, double& t) const {
    const int segs = segmentCount();
    const double u = std::clamp(percent, 0.0, 1.0) * segs;
    // Needs at least one segment. With 3 segments, percent 0.5 gives u = 1.5, so segment 1 at t =
    // 0.5; percent 1 gives u = 3, which the clamp turns into segment 2 at t = 1.
    segment = std::min(static_cast<int>(std::floor(u)), segs - 1);
    t = u - segment;
}

double Spline::ParameterToPercent(int segment, double t) const {
    return std::clamp((segment + t) / segmentCount(), 0.0, 1.0);
}

const Spline::Point& Spline::CachedControl(int index) const {
    // Every sample of a build blends four of these: they are made once per change of the points.
    if (!controlsValid_) {
        const int n = pointCount();
        // Slot 0 holds control -1, hence the shift by one. The whole list is filled on the first
        // request, so the references Curve and Blend hold side by side are not moved by the later
        // calls.
        controls_.resize(static_cast<size_t>(n) + 2);
        for (int i = -1; i <= n; ++i) controls_[static_cast<size_t>(i + 1)] = ComputeControl(i);
        controlsValid_ = true;
    }
    return controls_[static_cast<size_t>(index + 1)];
}

Spline::Point Spline::ComputeControl(int index) const {
    auto at = [this](int i) {
        const SplinePoint& p = points_[static_cast<size_t>(i)];
        return Point{D(p.position), D(p.normal), static_cast<double>(p.size), glm::dvec4(p.color)};
    };
    const int n = pointCount();
    if (index >= 0 && index < n) return at(index);
    // Beyond the ends: the last point mirrored through the end one, which
    // pins a B-spline to its end points and gives Catmull-Rom its end tangents.
    const Point a = at(index < 0 ? 0 : n - 1);
    const Point b = at(index < 0 ? 1 : n - 2);
    // With end point 0 and neighbour 3 the mirrored control is -3, and a B-spline starts at (-3 +
    // 4 * 0 + 3) / 6 = 0, exactly the end point. Size, normal and colour are pinned the same way.
    return {2.0 * a.position - b.position, 2.0 * a.normal - b.normal, 2.0 * a.size - b.size, 2.0 * a.color - b.color};
}

void Spline::Curve(int seg, double t, glm::dvec3* position, glm::dvec3* derivative) const {
    switch (type_) {
        case Type::BSpline:
        case Type::CatmullRom: {
            const glm::dvec3 &a = CachedControl(seg - 1).position, &b = CachedControl(seg).position,
                             &c = CachedControl(seg + 1).position, &d = CachedControl(seg + 2).position;
            const bool bs = type_ == Type::BSpline;
            if (position) *position = CurveMath::Blend(bs ? CurveMath::BSpline(t) : CurveMath::CatmullRom(t), a, b, c, d);
            if (derivative)
                *derivative = CurveMath::Blend(bs ? CurveMath::BSplineDerivative(t) : CurveMath::CatmullRomDerivative(t),
                                               a, b, c, d);
            return;
        }
        case Type::Linear: {
            const glm::dvec3 a = D(points_[seg].position), b = D(points_[seg + 1].position);
            if (position) *position = a + (b - a) * t;
            if (derivative) *derivative = b - a;
            return;
        }
        case Type::Bezier: {
            const SplinePoint& p = points_[seg];
            const SplinePoint& q = points_[seg + 1];
            const glm::dvec3 a = D(p.position), d = D(q.position), c = D(q.tangent);
            // The handle after p, as its point type keeps it.
            glm::dvec3 b = D(p.tangent2);
            // From the incoming handle to the point. Mirrored repeats this step on the far side:
            // point 5 with incoming handle 3 puts the outgoing one at 7, whatever tangent2 holds.
            const glm::dvec3 in = a - D(p.tangent);
            if (p.type == SplinePoint::PointType::SmoothMirrored) {
                b = a + in;
            } else if (p.type == SplinePoint::PointType::SmoothFree && glm::length(in) > kTiny) {
                // Direction from the incoming handle, length from the stored outgoing one: around
                // point (0, 0), handles (-2, 0) and (0, 3) give (3, 0). A zero-length incoming
                // handle has no direction, so tangent2 is then used as stored.
                b = a + glm::normalize(in) * glm::length(b - a);
            }
            if (position) *position = CurveMath::Blend(CurveMath::Bezier(t), a, b, c, d);
            if (derivative) *derivative = CurveMath::Blend(CurveMath::BezierDerivative(t), a, b, c, d);
            return;
        }
    }
}

Spline::Point Spline::Blend(int seg, double t) const {
    if (type_ == Type::BSpline) {
        // The same weights as the position: sizes and colours run as smoothly as the curve.
        const auto w = CurveMath::BSpline(t);
        const Point &a = CachedControl(seg - 1), &b = CachedControl(seg), &c = CachedControl(seg + 1),
                    &d = CachedControl(seg + 2);
        return {CurveMath::Blend(w, a.position, b.position, c.position, d.position),
                CurveMath::Blend(w, a.normal, b.normal, c.normal, d.normal),
                w[0] * a.size + w[1] * b.size + w[2] * c.size + w[3] * d.size,
                CurveMath::Blend(w, a.color, b.color, c.color, d.color)};
    }
    // Catmull-Rom would overshoot sizes below zero: blend the rest linearly.
    const Point &a = CachedControl(seg), &b = CachedControl(seg + 1);
    // Size 1 to size 3 at t = 0.25 gives 1.5. SampleAt takes only normal, size and colour from
    // here; its position comes from Curve.
    return {a.position + (b.position - a.position) * t, a.normal + (b.normal - a.normal) * t,
            a.size + (b.size - a.size) * t, a.color + (b.color - a.color) * t};
}

SplineSample Spline::SampleAt(int seg, double t, double percent) const {
    glm::dvec3 pos, deriv;
    Curve(seg, t, &pos, &deriv);
    const Point blend = Blend(seg, t);

    // The derivative is a vector, so it goes through the linear part alone, without translation.
    glm::dvec3 dir = linear_ * deriv;
    if (glm::length(dir) < kTiny) {
        // Coincident control points: fall back on the first chord that has a length.
        dir = linear_ * (D(points_[seg + 1].position) - D(points_[seg].position));
        for (size_t i = 0; glm::length(dir) < kTiny && i + 1 < points_.size(); ++i)
            dir = linear_ * (D(points_[i + 1].position) - D(points_[i].position));
        // No chord has a length: use the spline's own x axis, or the world's if the matrix
        // flattens that too, so that normalize never gets a zero vector.
        if (glm::length(dir) < kTiny) dir = linear_ * glm::dvec3(1, 0, 0);
        if (glm::length(dir) < kTiny) dir = {1, 0, 0};
    }
    dir = glm::normalize(dir);
    glm::dvec3 normal = linear_ * blend.normal;
    // Blending and scaling can tilt the normal towards the curve. Removing its part along dir,
    // which must already be unit length, squares the two up; a normal parallel to dir leaves
    // nothing and is replaced.
    normal -= dir * glm::dot(normal, dir);
    normal = glm::length(normal) > 1e-6 ? glm::normalize(normal) : Perpendicular(dir);

    SplineSample s;
    s.position = glm::vec3(matrix_ * glm::dvec4(pos, 1.0));
    s.direction = glm::vec3(dir);
    s.normal = glm::vec3(normal);
    s.size = static_cast<float>(blend.size);
    s.color = glm::vec4(blend.color);
    s.percent = percent;
    return s;
}

SplineSample Spline::PointSample(double percent) const {
    SplineSample s;
    // Reads the transform directly rather than the cached matrix, so it works before any build.
    // Without points the object's x and z axes serve as direction and normal.
    const glm::quat rotation = transform().rotation();
    glm::dvec3 dir = glm::dvec3(rotation * glm::vec3(1, 0, 0));
    glm::dvec3 normal = glm::dvec3(rotation * glm::vec3(0, 0, 1));
    if (points_.empty()) {
        s.position = transform().position();
    } else {
        const SplinePoint& p = points_.front();
        const glm::dmat4 m = WorldMatrix();
        s.position = glm::vec3(m * glm::dvec4(D(p.position), 1.0));
        const glm::dvec3 n = glm::dmat3(m) * D(p.normal);
        if (glm::length(n) > kTiny) normal = glm::normalize(n);
        s.size = p.size;
        s.color = p.color;
        // The direction lies across the point's normal.
        dir -= normal * glm::dot(dir, normal);
        // On an unrotated object a normal of (1, 0, 0) uses up the whole x axis, and Perpendicular
        // then picks (0, 0, 1).
        dir = glm::length(dir) > 1e-6 ? glm::normalize(dir) : Perpendicular(normal);
    }
    s.direction = glm::vec3(dir);
    s.normal = glm::vec3(normal);
    s.percent = std::clamp(percent, 0.0, 1.0);
    return s;
}

SplineSample Spline::Evaluate(double percent) const {
    if (segmentCount() == 0) return PointSample(percent);
    EnsureBuilt();
    int seg;
    double t;
    Locate(percent, seg, t);
    return SampleAt(seg, t, std::clamp(percent, 0.0, 1.0));
}

glm::vec3 Spline::EvaluatePosition(double percent) const {
    if (segmentCount() == 0) return PointSample(percent).position;
    EnsureBuilt();
    int seg;
    double t;
    Locate(percent, seg, t);
    glm::dvec3 pos;
    // Passing no derivative skips the tangent, normal, size and colour work that Evaluate does.
    Curve(seg, t, &pos, nullptr);
    return glm::vec3(matrix_ * glm::dvec4(pos, 1.0));
}

// ------------------------------------------------------------------ distances

double Spline::Speed(int seg, double t) const {
    glm::dvec3 deriv;
    Curve(seg, t, nullptr, &deriv);
    // World units per unit of t, so lengths include the object's scale for a local-space spline.
    return glm::length(linear_ * deriv);
}

double Spline::ArcLength(int seg, double t0, double t1) const {
    // A straight segment has the same speed at every t, so no integration is needed.
    if (type_ == Type::Linear) return Speed(seg, 0.0) * (t1 - t0);
    const double half = 0.5 * (t1 - t0), mid = 0.5 * (t0 + t1);
    double sum = 0.0;
    for (size_t k = 0; k < kNodes.size(); ++k) sum += kWeights[k] * Speed(seg, mid + half * kNodes[k]);
    // The weights sum to 2, the width of [-1, 1], so half scales the sum to the real interval:
    // constant speed v over 0.1 gives 2v * 0.05 = 0.1v.
    return sum * half;
}

double Spline::LengthAt(double percent) const {
    const int segs = segmentCount();
    const int rate = rate_;
    const double u = std::clamp(percent, 0.0, 1.0) * segs;
    const int last = segs * rate - 1;  // index of the last sample interval
    // With 3 segments at rate 10, percent 0.48 gives u = 1.44 and interval 14: its table entry
    // plus the arc from t = 0.4 to 0.44. Percent 1 would land on interval 30 and is clamped to 29.
    const int i = std::clamp(static_cast<int>(std::floor(u * rate)), 0, last);
    const int seg = i / rate;
    const double t0 = static_cast<double>(i % rate) / rate;
    return lengths_[static_cast<size_t>(i)] + ArcLength(seg, t0, u - seg);
}

double Spline::PercentAtLength(double length) const {
    const int rate = rate_;
    length = std::clamp(length, 0.0, lengths_.back());
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), length);
    const int last = static_cast<int>(lengths_.size()) - 2;
    // upper_bound finds the first entry beyond length, so the interval starts one before it: with
    // lengths 0, 2, 5, length 3 gives interval 1 and want = 1. The full length finds no such entry
    // and is clamped to the last interval.
    const int i = std::clamp(static_cast<int>(it - lengths_.begin()) - 1, 0, last);
    const int seg = i / rate;
    const double t0 = static_cast<double>(i % rate) / rate, t1 = t0 + 1.0 / rate;
    const double span = lengths_[i + 1] - lengths_[i];
    const double want = length - lengths_[i];
    // An interval without length would divide by zero in the guess below.
    if (span < kTiny) return ParameterToPercent(seg, t0);
    // Newton on the arc length inside the interval, from the straight-line guess.
    double t = t0 + (t1 - t0) * (want / span);
    for (int iteration = 0; iteration < 8; ++iteration) {
        const double error = ArcLength(seg, t0, t) - want;
        if (std::abs(error) < 1e-10) break;
        const double speed = Speed(seg, t);
        if (speed < kTiny) break;
        // The derivative of arc length by t is the speed, so error / speed is the Newton step. The
        // clamp keeps a step from leaving the interval the table picked.
        t = std::clamp(t - error / speed, t0, t1);
    }
    return ParameterToPercent(seg, t);
}

double Spline::Travel(double from, float distance, Direction direction) const {
    if (segmentCount() == 0) return std::clamp(from, 0.0, 1.0);
    EnsureBuilt();
    // A negative distance reverses the direction. Going past either end is clamped by
    // PercentAtLength.
    const double d = direction == Direction::Forward ? distance : -static_cast<double>(distance);
    return PercentAtLength(LengthAt(from) + d);
}

float Spline::CalculateLength(double from, double to) const {
    if (segmentCount() == 0) return 0.0f;
    EnsureBuilt();
    return static_cast<float>(std::abs(LengthAt(to) - LengthAt(from)));
}

double Spline::DistanceSquared(double percent, const glm::dvec3& point) const {
    int seg;
    double t;
    Locate(percent, seg, t);
    glm::dvec3 pos;
    Curve(seg, t, &pos, nullptr);
    const glm::dvec3 d = glm::dvec3(matrix_ * glm::dvec4(pos, 1.0)) - point;
    return glm::dot(d, d);
}

SplineSample Spline::Project(const glm::vec3& worldPoint, double from, double to) const {
    // The two limits may come in either order.
    const double lo = std::clamp(std::min(from, to), 0.0, 1.0);
    const double hi = std::clamp(std::max(from, to), 0.0, 1.0);
    if (segmentCount() == 0) return PointSample(lo);
    EnsureBuilt();
    const glm::dvec3 p = D(worldPoint);
    // The number of sample intervals, so percent * steps is a place in the sample list: with 30
    // steps, percent 0.25 is 7.5, inside interval 7.
    const double steps = static_cast<double>(samples_.size() - 1);
    const int last = static_cast<int>(samples_.size()) - 2;
    const int i0 = std::clamp(static_cast<int>(std::floor(lo * steps)), 0, last);
    const int i1 = std::clamp(static_cast<int>(std::floor(hi * steps)), 0, last);

    // The nearest chord of the samples first...
    double best = 1e300, bestPercent = lo;
    int bestInterval = i0;
    for (int i = i0; i <= i1; ++i) {
        const glm::dvec3 a = D(samples_[i].position), b = D(samples_[i + 1].position);
        const glm::dvec3 ab = b - a;
        const double len2 = glm::dot(ab, ab);
        const double s = len2 > kTiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        const double percent = std::clamp((i + s) / steps, lo, hi);
        // Measured on the curve, not on the chord, so that the value can be compared with the
        // refined one at the end.
        const double d2 = DistanceSquared(percent, p);
        if (d2 < best) {
            best = d2;
            bestPercent = percent;
            bestInterval = i;
        }
    }
    // ...then the exact curve around it, by golden-section search.
    double a = std::max(lo, (bestInterval - 0.5) / steps);
    double b = std::min(hi, (bestInterval + 1.5) / steps);
    constexpr double kRatio = 0.6180339887498949;
    double c = b - kRatio * (b - a), d = a + kRatio * (b - a);
    double fc = DistanceSquared(c, p), fd = DistanceSquared(d, p);
    for (int iteration = 0; iteration < 48 && b - a > 1e-12; ++iteration) {
        // The smaller value tells which outer part to drop. The golden ratio puts the surviving
        // inner point exactly where the next step needs one, so each step costs a single new
        // distance.
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kRatio * (b - a);
            fc = DistanceSquared(c, p);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kRatio * (b - a);
            fd = DistanceSquared(d, p);
        }
    }
    const double refined = 0.5 * (a + b);
    // The search assumes one dip in the bracket and ends at a midpoint, so the first guess stays
    // when it is nearer, for instance when it sits right on a limit.
    if (DistanceSquared(refined, p) < best) bestPercent = refined;
    return Evaluate(bestPercent);
}

}  // namespace engine
