#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Signal.h"
#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace engine {

// A curve through (or near) a list of control points. Percent 0..1 runs over
// the curve's parameter, each segment between two control points taking an
// equal share; Travel and CalculateLength convert between percents and world
// distances along the curve.
//
// The curve is sampled at `sampleRate` samples per segment when it is rebuilt:
// at once with Rebuild(), or lazily by the first query after the points (or,
// for a local-space spline, its object's pose) changed. Evaluate works on the
// exact curve; the samples give Project its first guess, Travel its arc-length
// table and the tube generator its rings.
//
// With no control points every evaluation gives the object's position; with
// one, that point.
class Spline : public Component {
public:
    enum class Type {
        BSpline,     // uniform cubic B-spline near the points, clamped to the first and last
        CatmullRom,  // through every point
        Linear,      // straight segments
        Bezier,      // cubic segments with each point's tangent handles
    };
    enum class Space { World, Local };
    enum class Direction { Forward, Backward };

    template <class F>
    static void Reflect(F& f) {
        f("points", &Spline::points_);
        f("splineType", &Spline::type_);  // "type" names the component in data
        f("space", &Spline::space_);
        f("sampleRate", &Spline::sampleRate_);
    }

    // ---- control points (kept in the spline's space)
    void SetPoints(std::vector<SplinePoint> points, Space space = Space::World);
    // Sets point `index`, appending copies of `point` when the list is shorter.
    void SetPoint(int index, const SplinePoint& point, Space space = Space::World);
    SplinePoint GetPoint(int index, Space space = Space::World) const;
    const std::vector<SplinePoint>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }

    Type type() const { return type_; }
    void SetType(Type type);
    Space space() const { return space_; }
    // Keeps the curve where it is in the world.
    void SetSpace(Space space);
    int sampleRate() const { return sampleRate_; }
    void SetSampleRate(int samplesPerSegment);

    // ---- the curve (world space)
    void Rebuild();
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const;
    // The percent `distance` world units away along the curve, clamped to 0..1.
    double Travel(double from, float distance, Direction direction = Direction::Forward) const;
    // The nearest point of the curve between percents `from` and `to`.
    SplineSample Project(const glm::vec3& point, double from = 0.0, double to = 1.0) const;
    // Arc length between two percents.
    float CalculateLength(double from = 0.0, double to = 1.0) const;

    // The samples of the last build (rebuilding first if due): segments x
    // sampleRate + 1 of them, one for a single point, none without points.
    const std::vector<SplineSample>& samples() const;
    // Arc length from the start of the curve to each sample.
    const std::vector<double>& sampleDistances() const;
    // Rises with every build.
    uint64_t buildCount() const { return buildCount_; }

    // Called after every build, lazy ones included, while the subscription
    // lives; destroying the spline drops every listener.
    Subscription AddRebuildListener(std::function<void()> listener);

    void OnDestroy() override;

private:
    struct Point {  // a control point blended in double precision
        glm::dvec3 position;
        glm::dvec3 normal;
        double size;
        glm::dvec4 color;
    };
    void MarkDirty() {
        dirty_ = true;
        controlsValid_ = false;
    }
    void EnsureBuilt() const;
    void Build() const;
    glm::dmat4 WorldMatrix() const;
    glm::dmat4 SpaceChange(Space from, Space to) const;
    int segmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    // Segment and its parameter for a percent.
    void Locate(double percent, int& segment, double& t) const;
    // Control points -1 .. n of a spline with two points or more, cached.
    const Point& CachedControl(int index) const;
    // Control point `index`; beyond the ends, the end point mirrored.
    Point ComputeControl(int index) const;
    // Position and d/dt of the curve in the spline's space.
    void Curve(int segment, double t, glm::dvec3* position, glm::dvec3* derivative) const;
    Point Blend(int segment, double t) const;
    SplineSample SampleAt(int segment, double t, double percent) const;
    SplineSample PointSample(double percent) const;
    double Speed(int segment, double t) const;
    double ArcLength(int segment, double t0, double t1) const;
    double LengthAt(double percent) const;
    double PercentAtLength(double length) const;
    double ParameterToPercent(int segment, double t) const;
    double DistanceSquared(double u, const glm::dvec3& point) const;

    std::vector<SplinePoint> points_;
    Type type_ = Type::BSpline;
    Space space_ = Space::World;
    int sampleRate_ = 10;

    // Caches of the last build.
    mutable bool dirty_ = true;
    mutable glm::dmat4 matrix_{1.0};   // local to world as built
    mutable glm::dmat3 linear_{1.0};
    mutable int rate_ = 10;            // samples per segment as built
    mutable std::vector<SplineSample> samples_;
    mutable std::vector<double> lengths_;
    mutable std::vector<Point> controls_;  // control points -1 .. n in double precision
    mutable bool controlsValid_ = false;
    mutable uint64_t buildCount_ = 0;
    Signal<> rebuilt_{"spline rebuild"};
};

template <>
struct EnumTraits<Spline::Type> {
    static constexpr std::array<std::string_view, 4> names{"BSpline", "CatmullRom", "Linear", "Bezier"};
};
template <>
struct EnumTraits<Spline::Space> {
    static constexpr std::array<std::string_view, 2> names{"World", "Local"};
};

}  // namespace engine
