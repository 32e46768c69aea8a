// The paid hint's ghost cut into dashes: drawn pieces of the set length with
// the set gaps between, in order along the stroke, on the stroke itself.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "play/HintController.h"

namespace {

float LengthOf(const std::vector<glm::vec2>& points) {
    float l = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) l += glm::length(points[i] - points[i - 1]);
    return l;
}

struct DashCase {
    const char* name;
    std::vector<glm::vec2> stroke;
    float dash, gap;
    size_t wantDashes;
    float wantDrawn;  // total length of the dashes
};

TEST(HintGhostDashes, CutsTheStrokeIntoDashesAndGapsAlongIt) {
    const DashCase cases[] = {
        {"a straight stroke", {{0, 0}, {2, 0}}, 0.5f, 0.3f, 3, 1.4f},
        {"a bend inside a dash", {{0, 0}, {0.3f, 0}, {0.3f, 1.0f}}, 0.5f, 0.3f, 2, 1.0f},
        {"many short segments", {{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}, {0.5f, 0}, {0.6f, 0}, {0.7f, 0}, {0.8f, 0}, {0.9f, 0}, {1.0f, 0}},
         0.25f, 0.25f, 2, 0.5f},
        {"shorter than a dash", {{0, 0}, {0.2f, 0}}, 0.5f, 0.3f, 1, 0.2f},
        {"ending inside a gap", {{0, 0}, {0.6f, 0}}, 0.5f, 0.3f, 1, 0.5f},
    };
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dashes = HintController::Dashes(c.stroke, c.dash, c.gap);
        ASSERT_EQ(dashes.size(), c.wantDashes);
        float drawn = 0.0f;
        for (const auto& d : dashes) {
            ASSERT_GE(d.size(), 2u);
            EXPECT_LE(LengthOf(d), c.dash + 1e-4f);
            drawn += LengthOf(d);
        }
        EXPECT_NEAR(drawn, c.wantDrawn, 1e-4f);
        EXPECT_EQ(dashes.front().front(), c.stroke.front()) << "the first dash starts where the stroke does";
        // Consecutive dashes are a gap apart along a straight stroke.
        if (c.stroke.size() == 2) {
            for (size_t i = 1; i < dashes.size(); ++i) {
                EXPECT_NEAR(glm::length(dashes[i].front() - dashes[i - 1].back()), c.gap, 1e-4f);
            }
        }
    }
}

TEST(HintGhostDashes, NoLengthsGiveTheWholeStroke) {
    const std::vector<glm::vec2> stroke{{0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(HintController::Dashes(stroke, 0.0f, 0.3f), std::vector<std::vector<glm::vec2>>{stroke});
    EXPECT_TRUE(HintController::Dashes({}, 0.5f, 0.3f).empty());
}

}  // namespace
