/*
 * Sets up a runtime for one test, puts splines on fresh objects in it and measures them. While a
 * scene lives, log messages of any level but Info collect in problems and the console is silent;
 * its end switches the console on, whatever it was before. The free helpers compare vectors
 * component by component and measure a curve through its positions alone.
 */
#pragma once
// A headless runtime for splines and tubes, with the log captured.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/spline/Spline.h"

namespace splinetest {

class SplineScene {
public:
    SplineScene() {
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& m) {
            if (level != engine::LogLevel::Info) problems.push_back(m);
        });
        engine::Log::SetConsoleEnabled(false);
    }
    ~SplineScene() {
        engine::Log::SetConsoleEnabled(true);
        // Dropped here, before rt is torn down, so messages from the teardown are not collected.
        sink_.Reset();
    }
    SplineScene(const SplineScene&) = delete;
    SplineScene& operator=(const SplineScene&) = delete;

    // A spline of world points on a new object.
    engine::Spline* Make(engine::Spline::Type type, const std::vector<glm::vec3>& points, int sampleRate = 10) {
        engine::Spline* s = rt.CreateObject("Spline")->AddComponent<engine::Spline>();
        s->SetType(type);
        s->SetSampleRate(sampleRate);
        std::vector<engine::SplinePoint> list;
        for (const glm::vec3& p : points) list.emplace_back(p);
        s->SetPoints(list);
        return s;
    }

    std::vector<std::string> problems;
    engine::Runtime rt;

private:
    engine::Subscription sink_;
};

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Arc length between two percents by many small chords of EvaluatePosition.
inline double ChordLength(const engine::Spline& s, double from, double to, int chords = 20000) {
    // Summed in double, since thousands of tiny chords would lose digits in float. Chords cut
    // corners, so the sum never exceeds the true arc beyond rounding.
    double total = 0.0;
    glm::dvec3 last(s.EvaluatePosition(from));
    for (int i = 1; i <= chords; ++i) {
        const glm::dvec3 p(s.EvaluatePosition(from + (to - from) * i / chords));
        total += glm::length(p - last);
        last = p;
    }
    return total;
}

}  // namespace splinetest
