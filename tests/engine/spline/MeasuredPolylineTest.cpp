/*
 * Checks how a polyline turns a distance from its start into a point and the index of the piece it
 * lies on, with distances beyond both ends and a corner listed twice.
 */
#include <gtest/gtest.h>

#include "engine/spline/MeasuredPolyline.h"

using engine::MeasuredPolyline;

namespace {

// An L of a 3-long piece, a repeated corner point (a piece of no length) and
// a 4-long piece: 7 long in all.
MeasuredPolyline L() { return MeasuredPolyline({{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 4, 0}}); }

struct Case {
    double distance;
    glm::vec3 at;
    size_t segment;
};

TEST(MeasuredPolyline, APointAtADistanceGoesOnAlongTheEndPiecesBeyondTheEnds) {
    const MeasuredPolyline line = L();
    EXPECT_DOUBLE_EQ(line.length(), 7.0);
    const Case cases[] = {
        {0.0, {0, 0, 0}, 0},   {1.5, {1.5f, 0, 0}, 0},  {3.0, {3, 0, 0}, 2},  {5.0, {3, 2, 0}, 2},
        {7.0, {3, 4, 0}, 2},   {-1.0, {-1, 0, 0}, 0},   {8.0, {3, 5, 0}, 2},
    };
    for (const Case& c : cases) {
        // 99 is no piece of this line, so an index that At leaves unset would fail. At 3.0 the
        // expected piece is 2: piece 1 has no length and is passed over at the corner.
        size_t segment = 99;
        const glm::vec3 p = line.At(c.distance, &segment);
        EXPECT_NEAR(p.x, c.at.x, 1e-5f) << "at " << c.distance;
        EXPECT_NEAR(p.y, c.at.y, 1e-5f) << "at " << c.distance;
        EXPECT_EQ(segment, c.segment) << "at " << c.distance;
    }
}

TEST(MeasuredPolyline, OnePointOrNoneHasNoLengthAndStaysPut) {
    const MeasuredPolyline one({{2, 5, 0}});
    EXPECT_DOUBLE_EQ(one.length(), 0.0);
    EXPECT_EQ(one.At(3.0), glm::vec3(2, 5, 0));
    const MeasuredPolyline none;
    EXPECT_DOUBLE_EQ(none.length(), 0.0);
    EXPECT_EQ(none.At(1.0), glm::vec3(0.0f));
}

}  // namespace
