// Filling cut faces: concave outlines, holes, several outlines and points on
// straight edges give triangles that cover exactly the loops' area and close
// every loop edge.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/slicer/CapTriangulator.h"

using engine::CapTriangulator;

namespace {

struct CapCase {
    std::string name;
    std::vector<glm::vec2> points;
    std::vector<std::vector<uint32_t>> loops;
    double area;  // of the outlines less their holes
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint32_t> Range(uint32_t from, uint32_t count) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(from + i);
    return out;
}

std::vector<CapCase> Cases() {
    std::vector<CapCase> cases;
    // A square with a point in the middle of every side.
    cases.push_back({"PointsOnEdges", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, {Range(0, 8)}, 4.0});
    // A comb: three teeth up from a base.
    cases.push_back({"Comb",
                     {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
                     {Range(0, 12)},
                     15.0 - 4.0});
    // A 4 by 4 square with two 1 by 1 holes (clockwise).
    cases.push_back({"TwoHoles",
                     {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {2.5f, 2.5f}, {2.5f, 3.5f},
                      {3.5f, 3.5f}, {3.5f, 2.5f}},
                     {Range(0, 4), Range(4, 4), Range(8, 4)},
                     14.0});
    // Two separate outlines, one of them holding a hole.
    cases.push_back({"TwoOutlines",
                     {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 0}, {6, 0}, {6, 3}, {3, 3}, {4, 1}, {4, 2}, {5, 2}, {5, 1}},
                     {Range(0, 4), Range(4, 4), Range(8, 4)},
                     1.0 + 9.0 - 1.0});
    // Two squares touching at a corner, walked as one loop.
    cases.push_back({"Pinched", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, {{0, 1, 2, 3, 4, 5, 2, 7}}, 2.0});
    return cases;
}

class CapTriangulatorCases : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapTriangulatorCases, CoversTheLoopsAndClosesTheirEdges) {
    const CapCase& c = GetParam();
    const std::vector<uint32_t> tris = CapTriangulator::Fill(c.points, c.loops);
    ASSERT_EQ(tris.size() % 3, 0u);
    ASSERT_FALSE(tris.empty());
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    double area = 0.0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const glm::vec2 a = c.points[tris[t]], b = c.points[tris[t + 1]], d = c.points[tris[t + 2]];
        const double twice = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        EXPECT_GT(twice, 1e-6) << "triangle " << t / 3 << " is not counter-clockwise with area";
        area += 0.5 * twice;
        for (size_t k = 0; k < 3; ++k) ++edges[{tris[t + k], tris[t + (k + 1) % 3]}];
    }
    EXPECT_NEAR(area, c.area, 1e-9);
    // Loop edges once, the way the loop goes; every other edge matched by
    // the reverse.
    std::map<std::pair<uint32_t, uint32_t>, int> loopEdges;
    for (const auto& loop : c.loops)
        for (size_t i = 0; i < loop.size(); ++i) ++loopEdges[{loop[i], loop[(i + 1) % loop.size()]}];
    for (const auto& [e, n] : edges) {
        const int back = edges.count({e.second, e.first}) ? edges.at({e.second, e.first}) : 0;
        const int open = loopEdges.count(e) ? loopEdges.at(e) : 0;
        EXPECT_EQ(n - back, open) << e.first << "-" << e.second;
    }
    for (const auto& [e, n] : loopEdges) EXPECT_EQ(edges.count(e), 1u) << "loop edge " << e.first << "-" << e.second;
}

INSTANTIATE_TEST_SUITE_P(Loops, CapTriangulatorCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
