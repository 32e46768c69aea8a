// The camera-facing geometry of lines, trails and particles.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/render/FacingQuads.h"

using engine::ColorVertex;
using engine::FacingQuads;

namespace {

TEST(RenderFacingQuads, RibbonSpansItsWidthAcrossTheLineAndTheView) {
    const glm::vec3 eye{0, 0, -10};
    const std::vector<FacingQuads::RibbonPoint> line = {
        {{-2, 0, 0}, 0.4f, {1, 0, 0, 1}}, {{0, 0, 0}, 0.2f, {0, 1, 0, 1}}, {{2, 0, 0}, 0.1f, {0, 0, 1, 1}}};
    std::vector<ColorVertex> out;
    FacingQuads::AppendRibbon(line.data(), line.size(), false, eye, out);
    ASSERT_EQ(out.size(), 8u) << "a quad per segment";
    for (size_t q = 0; q < 2; ++q) {
        const ColorVertex* v = &out[q * 4];
        // Corners 0, 3 on one side of the line and 1, 2 on the other, across in y
        // (perpendicular to the line along x and to the view along z).
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k].position.z, 0.0f, 1e-6f);
        const float w0 = line[q].width, w1 = line[q + 1].width;
        EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), w0, 1e-6f);
        EXPECT_NEAR(std::abs(v[3].position.y - v[2].position.y), w1, 1e-6f);
        EXPECT_GT((v[0].position.y) * (v[3].position.y), 0.0f);
        EXPECT_EQ(v[0].color, line[q].color);
        EXPECT_EQ(v[2].color, line[q + 1].color);
    }
    // Neighbouring quads meet without a gap.
    EXPECT_EQ(out[3].position, out[4].position);
    EXPECT_EQ(out[2].position, out[5].position);

    out.clear();
    FacingQuads::AppendRibbon(line.data(), line.size(), true, eye, out);
    EXPECT_EQ(out.size(), 12u) << "a loop closes with one more quad";
    out.clear();
    FacingQuads::AppendRibbon(line.data(), 1, false, eye, out);
    EXPECT_TRUE(out.empty());
}

TEST(RenderFacingQuads, RibbonAlongTheViewStillHasAWidth) {
    // A line pointing straight at the camera has no side of its own; it keeps
    // the one of the segment before.
    const std::vector<FacingQuads::RibbonPoint> line = {
        {{-1, 0, 0}, 0.5f, glm::vec4(1)}, {{0, 0, 0}, 0.5f, glm::vec4(1)}, {{0, 0, 5}, 0.5f, glm::vec4(1)}};
    std::vector<ColorVertex> out;
    FacingQuads::AppendRibbon(line.data(), line.size(), false, {0, 0, -10}, out);
    for (const ColorVertex& v : out) EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.position.y));
    EXPECT_GT(glm::distance(out[6].position, out[7].position), 0.1f);
}

TEST(RenderFacingQuads, BillboardIsASquareInTheCameraPlaneTurnedByItsRotation) {
    const glm::vec3 right{1, 0, 0}, up{0, 1, 0};
    for (float rotation : {0.0f, glm::half_pi<float>() / 2.0f, 1.0f}) {
        engine::Billboard b;
        b.position = {3, 4, 5};
        b.size = 2.0f;
        b.rotation = rotation;
        b.color = {1, 0.5f, 0, 0.25f};
        std::vector<ColorVertex> out;
        FacingQuads::AppendBillboard(b, right, up, out);
        ASSERT_EQ(out.size(), 4u);
        glm::vec3 centre(0.0f);
        for (const ColorVertex& v : out) {
            centre += v.position / 4.0f;
            EXPECT_NEAR(v.position.z, 5.0f, 1e-6f);
            EXPECT_NEAR(glm::distance(v.position, b.position), std::sqrt(2.0f), 1e-5f);
            EXPECT_EQ(v.color, b.color);
        }
        EXPECT_NEAR(glm::distance(centre, b.position), 0.0f, 1e-5f);
        // Sides of the given size, the first one turned by the rotation.
        const glm::vec3 side = out[1].position - out[0].position;
        EXPECT_NEAR(glm::length(side), 2.0f, 1e-5f);
        EXPECT_NEAR(std::atan2(side.y, side.x), rotation, 1e-5f);
    }
}

}  // namespace
